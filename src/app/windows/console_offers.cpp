#include "app/console_offers.h"

namespace zq {

// The window's USB hints and its offer to adopt an unknown device read the
// devices through libusb, which the Windows build has not: there
// `zq61-cli usb` lists the devices with their driver and adopts an ID.
void WireConsoleOffers(ConsoleWatcher&, QtUserInterface&, Settings&) {}

void WireAdoptionOffer(ConsoleWatcher&, UserInterface&, Settings&) {}

}  // namespace zq

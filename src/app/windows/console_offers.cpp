#include "app/console_offers.h"

#include "app/qt_user_interface.h"
#include "operations/operation_texts.h"
#include "operations/windows/missing_driver_hints.h"
#include "platform/transport_choice.h"
#include "platform/usb/usb_ids.h"
#include "platform/windows/usb_device_list.h"

namespace zq {

// Under "failed to open USB port": for a console that Windows lists without
// a driver this program can open (the console's own driver does not install
// on 64-bit Windows 10 and 11), the steps that bind WinUSB to it.
void WireConsoleOffers(ConsoleWatcher&, QtUserInterface& ui, Settings&) {
  if (TransportChoiceFromEnvironment() == TransportChoice::kDirectory) {
    return;  // no USB device is looked at
  }
  ui.informativeText = [](const std::string& message) {
    if (message != text::kFailedToOpenUsbPort) {
      return std::string();
    }
    return MissingDriverHints(ListWindowsUsbDevices(), ConsoleUsbIds());
  };
}

// The offer to adopt an unknown device reads the devices' descriptors,
// which Windows gives only to a device's own driver: there `zq61-cli usb
// --adopt` adopts an ID.
void WireAdoptionOffer(ConsoleWatcher&, UserInterface&, Settings&) {}

}  // namespace zq

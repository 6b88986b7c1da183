#pragma once

#include <string>

namespace zq::emu {

// What the emulator can be on the system it was built for, and how its
// usage text says so.

// Whether it can serve as a USB device (--usb-gadget): Linux only.
bool CanBeUsbGadget();

// The usage entries from --device-dir to --fault: where the interface goes
// by default, the gadget's option where there is one, and the faults that
// can be played there.
std::string SystemOptionsUsage();

}  // namespace zq::emu

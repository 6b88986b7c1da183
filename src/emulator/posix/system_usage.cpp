/*
 * Reports that this build can serve as a USB gadget and supplies the usage lines for its
 * system-specific options.
 */
#include "emulator/system_usage.h"

#include "texts/text_mark.h"

namespace zq::emu {

// Unconditional here: no runtime check is made.
bool CanBeUsbGadget() {
  return true;
}

std::string SystemOptionsUsage() {
  // Continuation lines start after 27 spaces, under the descriptions of the shorter options; new
  // lines must keep that indent to stay aligned.
  return Msg(
      "  --device-dir DIR         device directory to create the interface in (default:\n"
      "                           $ZQ61_DEVICE_DIR, else $XDG_RUNTIME_DIR/zq61, else "
      "/tmp/zq61-<uid>)\n"
      "  --usb-gadget FUNCTIONFS_DIR  be a USB device instead: serve through the\n"
      "                           FunctionFS instance mounted at FUNCTIONFS_DIR\n"
      "                           (scripts/usb-gadget sets one up and binds it)\n"
      "  --fault FAULT            play one fault once; FAULT is KIND:CMD:REPLY[:VALUE]: at\n"
      "                           reply REPLY (from 0) of command CMD, no-reply, short\n"
      "                           (VALUE bytes sent), code (byte 0 = VALUE), late (sent\n"
      "                           VALUE tenths of a second late), stall-in (the IN endpoint\n"
      "                           halted instead) or stall-out (the OUT endpoint halted\n"
      "                           after it; both USB only); repeatable, as in:\n"
      "                           --fault no-reply:0x20:0\n");
}

}  // namespace zq::emu

/*
 * Answers the emulator's platform questions on Windows: it cannot act as a USB gadget, and its own
 * options are the device folder for the named pipes and one-shot faults.
 */
#include "emulator/system_usage.h"

#include "texts/text_mark.h"

namespace zq::emu {

bool CanBeUsbGadget() {
  return false;
}

std::string SystemOptionsUsage() {
  // In the help's own example, --fault no-reply:0x20:0 withholds the first reply (reply 0) to
  // command 0x20, once.
  return Msg(
      "  --device-dir DIR         device folder to announce the named pipes in (default:\n"
      "                           %ZQ61_DEVICE_DIR%, else %LOCALAPPDATA%\\ZQ61\\devices)\n"
      "  --fault FAULT            play one fault once; FAULT is KIND:CMD:REPLY[:VALUE]: at\n"
      "                           reply REPLY (from 0) of command CMD, no-reply, short\n"
      "                           (VALUE bytes sent), code (byte 0 = VALUE) or late (sent\n"
      "                           VALUE tenths of a second late); repeatable, as in:\n"
      "                           --fault no-reply:0x20:0\n");
}

}  // namespace zq::emu

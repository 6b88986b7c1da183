// The host's side of the gadget: a session starts when the host sets the
// interface (FUNCTIONFS_ENABLE) and ends when it goes (disable, unbind);
// ep0's other events are logged, and a request of the interface's own is
// stalled.
#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "emulator/posix/gadget_console.h"

namespace zq::emu {

void GadgetConsole::StartSession() {
  // Replies of an earlier session are not sent. The read in flight stays:
  // a packet it brings was sent after the host set the interface, so it is
  // the new host's first one.
  ++generation_;
  CancelWrites();
  enabled_ = true;
  writing_ = false;
  replies_.clear();
  heldUntil_.reset();
  lastPacketAt_ = std::chrono::steady_clock::now();
  responder_.StartSession();
  usb_endpoint_descriptor descriptor{};
  if (::ioctl(in_, FUNCTIONFS_ENDPOINT_DESC, &descriptor) == 0 && descriptor.wMaxPacketSize != 0) {
    inMaxPacket_ = descriptor.wMaxPacketSize;
  }
  Log("host connected (" + std::to_string(inMaxPacket_) + "-byte packets)");
  SubmitRead();
}

void GadgetConsole::EndSession(const char* why) {
  if (!enabled_) {
    return;
  }
  ++generation_;
  CancelAll();
  enabled_ = false;
  read_ = nullptr;
  writing_ = false;
  replies_.clear();
  heldUntil_.reset();
  responder_.Abandon();
  Log(std::string("host gone: ") + why);
}

void GadgetConsole::OnEvent(const std::uint8_t* event) {
  const std::uint8_t type = event[8];
  switch (type) {
    case FUNCTIONFS_BIND:
      Log("bound to a device controller");
      break;
    case FUNCTIONFS_UNBIND:
      EndSession("unbound");
      break;
    case FUNCTIONFS_ENABLE:
      StartSession();
      break;
    case FUNCTIONFS_DISABLE:
      EndSession("disabled");
      break;
    case FUNCTIONFS_SUSPEND:
      Log("suspended");
      break;
    case FUNCTIONFS_RESUME:
      Log("resumed");
      break;
    case FUNCTIONFS_SETUP: {
      // No request of the interface's own is known: stall it, which is an
      // I/O on ep0 in the direction the request did not ask for.
      std::uint8_t none = 0;
      if ((event[0] & USB_DIR_IN) != 0) {
        [[maybe_unused]] const ssize_t n = ::read(ep0_, &none, 0);
      } else {
        [[maybe_unused]] const ssize_t n = ::write(ep0_, &none, 0);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace zq::emu

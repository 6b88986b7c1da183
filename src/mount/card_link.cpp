/*
 * Ready checks the link before a command and connects again when it must. Fail sets failed_, which
 * makes Ready answer -EIO until the outermost Call ends. lost_ keeps the message about a console
 * that stopped answering to one per loss.
 */
#include "mount/card_link.h"

#include <cerrno>
#include <ostream>

#include "operations/operation_texts.h"
#include "texts/translate.h"

namespace zq::mount {

int CardLink::Ready() {
  if (failed_) {
    return -EIO;
  }
  // A connection whose console is gone is dropped, so the reconnect below runs instead of
  // reporting success.
  if (link_.IsConnected() && link_.ConsoleGone()) {
    link_.Drop();
  }
  if (link_.IsConnected()) {
    return 0;
  }
  link_.Reset();
  const Status s = link_.Connect();
  if (s == status::kOk) {
    ++connections_;
    if (lost_) {
      Say(Tr("the ZQ61 answers again"));
    }
    lost_ = false;
    return 0;
  }
  if (!lost_) {
    Say(StatusMessage(StatusFamily::Connect, s));
  }
  lost_ = true;
  failed_ = true;
  return -EIO;
}

int CardLink::ErrorOf(Status s) {
  switch (s) {
    case status::kPathMissing:
      return ENOENT;
    case status::kNoMemory:
      return ENOMEM;
    default:
      return EIO;
  }
}

int CardLink::Fail(StatusFamily family, Status s, const char* label, const std::string& path) {
  Say(NamedError(StatusMessage(family, s), label, path));
  failed_ = true;
  return -ErrorOf(s);
}

void CardLink::Say(const std::string& message) {
  err_ << "zq61-cli mount: " << Tr(message) << '\n' << std::flush;
}

}  // namespace zq::mount

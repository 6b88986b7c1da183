#pragma once

#include <iosfwd>
#include <string>

#include "link/link_session.h"
#include "operations/status_messages.h"

namespace zq::mount {

// The mount's hold on the console: connects again when the console went
// away and came back, and turns a failing status into an error number,
// with the operations' message on the mount's standard error.
class CardLink {
 public:
  CardLink(LinkSession& link, std::ostream& err) : link_(link), err_(err) {}

  // One call of the file system, held while it runs: once a command of the
  // call failed, Ready refuses the call's next ones, so a console that stops
  // answering costs a call one time-out, not one per command it would send.
  class Call {
   public:
    explicit Call(CardLink& link) : link_(link) { ++link_.depth_; }
    ~Call() {
      if (--link_.depth_ == 0) {
        link_.failed_ = false;
      }
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    CardLink& link_;
  };

  LinkSession& Link() { return link_; }
  // How many times Ready connected the console again.
  std::uint64_t Connections() const { return connections_; }

  // 0 when the console answers; otherwise -EIO, said once until it is back.
  int Ready();
  // The error number of a failing status: a path the console does not know
  // is ENOENT, memory that ran out ENOMEM, anything else EIO.
  static int ErrorOf(Status s);
  // Shows the family's message for `s` about `path` and returns -ErrorOf(s).
  int Fail(StatusFamily family, Status s, const char* label, const std::string& path);
  // Shows a message of the mount's own.
  void Say(const std::string& message);

 private:
  LinkSession& link_;
  std::ostream& err_;
  bool lost_ = false;
  bool failed_ = false;  // a command of the current call failed
  int depth_ = 0;
  std::uint64_t connections_ = 0;
};

}  // namespace zq::mount

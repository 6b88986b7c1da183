#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/usb_id.h"

namespace zq::cli {

// What the words after "usb" ask for: the list, or one ID to adopt or forget.
struct UsbRequest {
  enum class Action { kList, kAdopt, kForget };
  Action action = Action::kList;
  UsbId id{};
};

// Reads the words: nothing, or --adopt or --forget with exactly one
// VVVV:PPPP (a list of several is refused). nullopt, with the problem in the
// person's language, for anything else.
std::optional<UsbRequest> ParseUsbArguments(const std::vector<std::string>& words,
                                            std::string& problem);

class CommandContext;
struct Command;

// Runs the usb command on its words: `list` for none, `change` (the ID, and
// true to adopt it, false to forget it) for --adopt or --forget; wrong words
// are a usage error.
int RunUsbWords(CommandContext& context, const Command& self, const std::vector<std::string>& words,
                const std::function<int()>& list,
                const std::function<int(UsbId id, bool adopt)>& change);

}  // namespace zq::cli

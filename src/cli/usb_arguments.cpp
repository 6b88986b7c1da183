/*
 * Turns the words after "usb" into a request and hands it to the caller's list or change function;
 * words that do not parse end in a usage error that carries the parse problem.
 */
#include "cli/usb_arguments.h"

#include "cli/command_context.h"
#include "texts/translate.h"

namespace zq::cli {

std::optional<UsbRequest> ParseUsbArguments(const std::vector<std::string>& words,
                                            std::string& problem) {
  if (words.empty()) {
    return UsbRequest{};
  }
  // Only exactly two words with one of the two options as the first are accepted, so "--adopt"
  // alone, or with a third word, is refused here.
  if (words.size() != 2 || (words[0] != "--adopt" && words[0] != "--forget")) {
    problem = Tr("nothing, or --adopt VVVV:PPPP, or --forget VVVV:PPPP expected");
    return std::nullopt;
  }
  const std::vector<UsbId> ids = ParseUsbIds(words[1]);
  // The comma test refuses a list even when only one of its entries parses as an ID.
  if (ids.size() != 1 || words[1].find(',') != std::string::npos) {
    problem = Fill(Tr("\"%s\" is not one VVVV:PPPP"), {words[1]});
    return std::nullopt;
  }
  return UsbRequest{
      words[0] == "--adopt" ? UsbRequest::Action::kAdopt : UsbRequest::Action::kForget,
      ids.front()};
}

int RunUsbWords(CommandContext& context, const Command& self, const std::vector<std::string>& words,
                const std::function<int()>& list,
                const std::function<int(UsbId id, bool adopt)>& change) {
  std::string problem;
  const std::optional<UsbRequest> request = ParseUsbArguments(words, problem);
  if (!request) {
    return context.UsageError(self, problem);
  }
  if (request->action == UsbRequest::Action::kList) {
    return list();
  }
  return change(request->id, request->action == UsbRequest::Action::kAdopt);
}

}  // namespace zq::cli

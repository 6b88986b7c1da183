#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::mount {

// Paths inside the mount are what the kernel hands over: absolute,
// '/'-separated UTF-8 ("/", "/GAME/RUN.ZXE"). The card's paths are CP949
// bytes below "zq:\".

// The components of a mount path ("/GAME/RUN.ZXE" -> GAME, RUN.ZXE).
std::vector<std::string> Components(std::string_view mountPath);

// The mount path of the folder holding `mountPath` ("/GAME/RUN.ZXE" ->
// "/GAME", "/X" -> "/"), and its last component.
std::string ParentOf(std::string_view mountPath);
std::string NameOf(std::string_view mountPath);

// The key a path is found by: the card compares names ignoring ASCII case,
// so "/game/run.zxe" and "/GAME/RUN.ZXE" are one file.
std::string PathKey(std::string_view mountPath);

// The console path of a mount path ("/" -> "zq:\", "/GAME/A.TXT" ->
// "zq:\GAME\A.TXT"); nullopt when a component has no CP949 form or holds a
// character the card cannot store, so no such name is ever sent.
std::optional<std::string> ConsolePathOf(std::string_view mountPath);

// A name that begins with a period can never be on the card (its base name
// would be empty or hold a period): temporary files of rsync and editors.
bool IsLocalOnlyName(std::string_view name);

// What becomes of a new name given to a file or folder in the mount.
struct NameVerdict {
  enum Kind { kCard, kLocalOnly, kRefused } kind = kCard;
  int error = 0;        // kRefused: EINVAL or ENAMETOOLONG
  std::string message;  // kRefused: the refusal as the operations word it
};
NameVerdict JudgeFileName(std::string_view name);
// Folders never stay local: a folder's name that begins with a period is refused.
NameVerdict JudgeFolderName(std::string_view name);

}  // namespace zq::mount

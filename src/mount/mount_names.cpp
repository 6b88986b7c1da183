/*
 * Turns the kernel's '/'-separated mount paths into components, parent and last name, an
 * upper-cased lookup key and a CP949 console path below "zq:\", and judges new names against the
 * card's rules. Components skips empty pieces, so each other function treats "//A/" like "/A".
 * Judge turns a name-rule fault into a NameVerdict with an errno and a worded message.
 */
#include "mount/mount_names.h"

#include <cerrno>

#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/status_messages.h"

namespace zq::mount {

std::vector<std::string> Components(std::string_view mountPath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Allowing start == size takes the piece after the last '/'; a missing '/' gives npos, clamped
  // to the size. For "/A/B": the empty piece before the first '/' is skipped, then "A" at [1,2)
  // and "B" at [3,4).
  while (start <= mountPath.size()) {
    const std::size_t end = std::min(mountPath.find('/', start), mountPath.size());
    if (end > start) {
      parts.emplace_back(mountPath.substr(start, end - start));
    }
    start = end + 1;
  }
  return parts;
}

std::string ParentOf(std::string_view mountPath) {
  std::vector<std::string> parts = Components(mountPath);
  std::string parent;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent += "/" + parts[i];
  }
  return parent.empty() ? "/" : parent;
}

std::string NameOf(std::string_view mountPath) {
  std::vector<std::string> parts = Components(mountPath);
  return parts.empty() ? std::string() : parts.back();
}

std::string PathKey(std::string_view mountPath) {
  std::string key;
  for (const std::string& part : Components(mountPath)) {
    key += '/';
    for (char c : part) {
      // Only ASCII a-z are raised; the bytes of multibyte UTF-8 characters pass unchanged.
      key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return key.empty() ? "/" : key;
}

std::optional<std::string> ConsolePathOf(std::string_view mountPath) {
  std::string path = "zq:";
  for (const std::string& part : Components(mountPath)) {
    const auto card = StorableCardName(part);
    // An empty storable form is refused as well, so a console path never holds an empty component.
    if (!card || card->empty()) {
      return std::nullopt;
    }
    path += kConsoleSeparator + *card;
  }
  // With no components only "zq:" was built (size 3), so the root becomes "zq:\".
  return path.size() == 3 ? std::string("zq:\\") : path;
}

bool IsLocalOnlyName(std::string_view name) {
  return !name.empty() && name.front() == '.';
}

namespace {

NameVerdict Refused(int error, const std::string& message, const char* label,
                    std::string_view name) {
  return {NameVerdict::kRefused, error, NamedError(message, label, std::string(name))};
}

NameVerdict Judge(std::string_view name, bool folder) {
  const char* label = folder ? text::kFolderNameLabel : text::kFileNameLabel;
  const auto card = StorableCardName(name);
  if (!card) {
    return Refused(EINVAL, folder ? text::kInvalidCharInFolderName : text::kInvalidCharInFileName,
                   label, name);
  }
  const char* fault = folder ? FolderNameFault(*card) : FileNameFault(*card);
  if (fault == nullptr) {
    return {};
  }
  // A name without a period longer than a base name is too long before it
  // lacks an extension: "README123" is refused as a long name.
  if (!folder && fault == std::string_view(text::kInvalidExtension) &&
      card->find('.') == std::string::npos && BaseNameTooLong(*card)) {
    fault = text::kTooLongFileName;
  }
  // Only the two too-long faults give ENAMETOOLONG; any other fault, and a name with no storable
  // form, gives EINVAL.
  const bool tooLong = fault == std::string_view(text::kTooLongFileName) ||
                       fault == std::string_view(text::kTooLongFolderName);
  return Refused(tooLong ? ENAMETOOLONG : EINVAL, fault, label, name);
}

}  // namespace

NameVerdict JudgeFileName(std::string_view name) {
  // A leading period makes the file local only before any card rule is checked, so ".a.swp" is
  // never refused.
  if (IsLocalOnlyName(name)) {
    return {NameVerdict::kLocalOnly, 0, {}};
  }
  return Judge(name, false);
}

NameVerdict JudgeFolderName(std::string_view name) {
  return Judge(name, true);
}

}  // namespace zq::mount

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "link/remote_entry.h"

namespace zq {

// The person's answer when a copy is about to write a file whose name is
// already taken in the target folder. The "all" answers hold for the rest of
// the copy; Stop ends it with nothing more written.
enum class ReplaceAnswer { Replace, Skip, ReplaceAll, SkipAll, Stop };

// Size and modification date of one side of the question; the date as the
// list writes it ("2026-12-08 18:43"), empty when it is not known.
struct FileFacts {
  std::uint64_t size = 0;
  std::string date;
};

// The file already at the target and the one the copy brings. Every text is
// UTF-8.
struct ReplaceQuestion {
  std::string name;     // the name taken, as it is at the target
  std::string folder;   // the target folder, as the person knows it
  bool onCard = false;  // the target is the card: its old content cannot come back
  FileFacts existing;
  FileFacts incoming;
};

// The question's texts, shared by every front end: "same file already
// exists\nfile name : zq:\GAME\A.TXT".
std::string ReplaceQuestionText(const ReplaceQuestion& question);
// The two files' sizes and dates, and on the card the warning that a
// replaced file cannot come back.
std::string ReplaceQuestionDetail(const ReplaceQuestion& question);

// Whether a merging copy may leave the file at the target as it is: the
// same size, and not older than the source. Dates are compared as the card
// lists them, to the minute; a file whose date is unknown is not current.
bool TargetIsCurrent(const FileFacts& target, const FileFacts& source);

// The facts of a listed card file, and of whatever holds a PC path (nullopt
// when nothing does); only a regular file has a size.
FileFacts CardFileFacts(const RemoteEntry& entry);
std::optional<FileFacts> PcFileFacts(const std::filesystem::path& path);

}  // namespace zq

#include "operations/replace_question.h"

#include <cstdio>

#include "operations/copy_texts.h"
#include "operations/operation_texts.h"
#include "operations/status_messages.h"
#include "platform/local_file.h"
#include "platform/local_time.h"
#include "texts/translate.h"

namespace zq {

namespace {

std::string DateText(int year, int month, int day, int hour, int minute) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
  return text;
}

std::string FactsLine(const char* label, const FileFacts& facts) {
  std::string line = Tr(label) + Fill(Tr("%s bytes"), {std::to_string(facts.size)});
  if (!facts.date.empty()) {
    line += ", " + facts.date;
  }
  return line;
}

}  // namespace

std::string ReplaceQuestionText(const ReplaceQuestion& question) {
  std::string where = question.folder;
  if (!where.empty() && where.back() != '/' && where.back() != '\\') {
    where += question.onCard ? '\\' : '/';
  }
  return NamedError(text::kSameFileExists, text::kFileNameLabel, where + question.name);
}

std::string ReplaceQuestionDetail(const ReplaceQuestion& question) {
  std::string detail = FactsLine(text::kExistingFileLabel, question.existing) + "\n" +
                       FactsLine(text::kIncomingFileLabel, question.incoming);
  if (question.onCard) {
    detail += "\n\n";
    detail += Tr(text::kCardReplaceIsFinal);
  }
  return detail;
}

bool TargetIsCurrent(const FileFacts& target, const FileFacts& source) {
  // Both dates read "YYYY-MM-DD HH:MM" in local time: their text order is
  // their time order.
  return target.size == source.size && !target.date.empty() && !source.date.empty() &&
         target.date >= source.date;
}

FileFacts CardFileFacts(const RemoteEntry& entry) {
  FileFacts facts;
  facts.size = entry.size;
  if (entry.year != 0) {
    facts.date = DateText(entry.year, entry.month, entry.day, entry.hour, entry.minute);
  }
  return facts;
}

std::optional<FileFacts> PcFileFacts(const std::filesystem::path& path) {
  // A link is taken for what it points to; a dangling one, or anything else
  // that holds the name, is there too, as a name the copy would take.
  std::optional<LocalFileInfo> info = LocalFileInfoOf(path);
  if (!info) {
    info = LocalFileInfoOf(path, false);
  }
  if (!info) {
    return std::nullopt;
  }
  FileFacts facts;
  facts.size = info->kind == LocalFileInfo::Kind::kRegular ? info->size : 0;
  if (const std::optional<LocalTime> local = LocalTimeOf(info->lastWriteSeconds)) {
    facts.date = DateText(local->year, local->month, local->day, local->hour, local->minute);
  }
  return facts;
}

}  // namespace zq

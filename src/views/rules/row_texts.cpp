/*
 * Builds the texts of list rows: sizes in whole KB, dates in the list's fixed format, and icons by
 * file extension. RowForRemoteEntry turns one console entry into a row. LocalDateTexts caches one
 * local-time lookup per quarter hour, so a folder's PC times need few conversions.
 */
#include "views/rules/row_texts.h"

#include <cstdio>

#include "platform/local_time.h"
#include "views/rules/folder_path.h"

namespace zq {

bool IsFolderRow(std::string_view typeText) {
  return SameNameIgnoringCase(typeText, kFolderType);
}

std::string SizeText(std::uint64_t bytes) {
  // The shift truncates, so 2047 bytes give 1KB.
  return std::to_string(bytes >> 10) + "KB";
}

std::string LocalDateText(std::int64_t secondsSinceEpoch) {
  const std::optional<LocalTime> local = LocalTimeOf(secondsSinceEpoch);
  if (!local) {
    return {};
  }
  return DateText(local->year, local->month, local->day, local->hour, local->minute);
}

std::string LocalDateTexts::Of(std::int64_t secondsSinceEpoch) {
  constexpr std::int64_t kQuarter = 15 * 60;
  // Floor division for negative times: -1 falls in quarter -1, not 0, which keeps within between 0
  // and 14 minutes.
  const std::int64_t quarter = secondsSinceEpoch >= 0 ? secondsSinceEpoch / kQuarter
                                                      : (secondsSinceEpoch + 1) / kQuarter - 1;
  if (quarter != quarter_) {
    quarter_ = quarter;
    const LocalTime local = LocalTimeOf(quarter * kQuarter).value_or(LocalTime{});
    // The cache is used only when the quarter starts on local second 0 and a minute divisible by
    // 15. A zone with another offset, or a failed lookup (year 0), falls back to a lookup on every
    // call.
    whole_ = local.year != 0 && local.second == 0 && local.minute % 15 == 0;
    year_ = local.year;
    month_ = local.month;
    day_ = local.day;
    hour_ = local.hour;
    minute_ = local.minute;
  }
  if (!whole_) {
    return LocalDateText(secondsSinceEpoch);  // an odd offset: ask every time
  }
  const auto within = static_cast<int>((secondsSinceEpoch - quarter * kQuarter) / 60);
  // minute_ is a multiple of 15 here, so adding up to 14 stays within the hour: a quarter starting
  // at 18:30 plus 13 minutes gives 18:43.
  return DateText(year_, month_, day_, hour_, minute_ + within);
}

std::string DateText(int year, int month, int day, int hour, int minute) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
  return text;
}

RowIcon ConsoleFileIcon(std::string_view name) {
  const auto dot = name.rfind('.');
  // A name without a dot is a plain console file.
  if (dot == std::string_view::npos) {
    return RowIcon::ConsoleFile;
  }
  const auto extension = name.substr(dot + 1);
  // The extension is compared ignoring case, so a.zxe and A.ZXE both get the Executable icon.
  if (SameNameIgnoringCase(extension, "ZXC") || SameNameIgnoringCase(extension, "ZXE")) {
    return RowIcon::Executable;
  }
  if (SameNameIgnoringCase(extension, "MP3")) {
    return RowIcon::Mp3File;
  }
  return RowIcon::ConsoleFile;
}

RowTexts ParentRow() {
  return RowTexts{std::string(kParentName), {}, std::string(kFolderType), {}, RowIcon::Folder};
}

RowTexts RowForRemoteEntry(const RemoteEntry& entry) {
  RowTexts row;
  row.rawName = entry.name;
  row.modified = DateText(entry.year, entry.month, entry.day, entry.hour, entry.minute);
  // Folders get no size text, so their Size column stays empty.
  if (entry.IsFolder()) {
    row.type = std::string(kFolderType);
    row.icon = RowIcon::Folder;
  } else {
    row.size = SizeText(entry.size);
    row.type = std::string(kConsoleFileType);
    row.icon = ConsoleFileIcon(entry.name);
  }
  return row;
}

}  // namespace zq

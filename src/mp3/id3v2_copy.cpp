/*
 * Turns an ID3v2 tag's UTF-8 texts into the version-1 field values the window shows: each text
 * goes to CP949, is trimmed and cut to its field's bytes, and comes back as UTF-8, and the genre
 * text is matched to a table row. CopyVersion2Info reads the tag and tells the user when there is
 * none or no reader is built.
 */
#include "mp3/id3v2_copy.h"

#include <charconv>
#include <system_error>

#include "mp3/basket_names.h"
#include "mp3/genre_table.h"
#include "mp3/tag_text.h"
#include "operations/user_interface.h"
#include "platform/codepage.h"
#include "texts/translate.h"

namespace zq {

namespace {

constexpr std::size_t kTextBytes = 30;
constexpr std::size_t kYearBytes = 4;

// What the field shows once `utf8` is held in the code page: a character
// without a form there becomes '?', and only whole characters that fit in
// `bytes` are kept.
std::string Fitted(const std::string& utf8, std::size_t bytes) {
  // Going to CP949 and back shows what Apply will store; a character with no CP949 form shows as
  // '?'.
  return Cp949ToUtf8(CutWholeCharacters(TrimTrailingSpace(ToCp949(utf8)), bytes));
}

void PutText(const std::string& text, std::size_t bytes, std::string& field) {
  // An empty text leaves the field as it was instead of clearing it.
  if (!text.empty()) {
    field = Fitted(text, bytes);
  }
}

}  // namespace

std::int32_t GenreOfVersion2Text(const std::string& genre) {
  std::string_view text = genre;
  // Parentheses are stripped only around at least one character: "(17)" reads as 17, while "()"
  // stays and ends in -1.
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
  }
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number counts only when it fills the whole text; "200" gives -1 without trying names, "17a"
  // falls to the name search.
  if (error == std::errc() && end == text.data() + text.size()) {
    return GenreTable::Contains(number) ? number : -1;
  }
  // Names are compared with the text as given, not the one stripped of parentheses.
  for (std::int32_t row = 0; row < GenreTable::kCount; ++row) {
    if (EqualIgnoringCase(GenreTable::English(row), genre)) {
      return row;
    }
  }
  return -1;
}

void PutVersion2Texts(const Id3v2Texts& texts, FieldValues& fields) {
  PutText(texts.title, kTextBytes, fields.title);
  PutText(texts.artist, kTextBytes, fields.artist);
  PutText(texts.album, kTextBytes, fields.album);
  PutText(texts.year, kYearBytes, fields.year);
  PutText(texts.comment, kTextBytes, fields.comment);
  if (!texts.genre.empty()) {
    fields.genreSelection = GenreOfVersion2Text(texts.genre);
  }
}

bool CopyVersion2Info(UserInterface& ui, const std::string& pcPath, FieldValues& fields) {
  if (!Id3v2ReaderBuilt()) {
    ui.ShowMessage(kVersion2NotBuiltMessage);
    return false;
  }
  const std::optional<Id3v2Texts> texts = ReadId3v2Texts(pcPath);
  if (!texts) {
    ui.ShowMessage(Fill(Tr("%s\nfile name : %s"), {Tr(kNoVersion2Message), pcPath}));
    return false;
  }
  PutVersion2Texts(*texts, fields);
  return true;
}

}  // namespace zq

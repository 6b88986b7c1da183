/*
 * Parses gettext text line by line into entries holding a msgid, a msgstr and a fuzzy flag.
 * LineReader splits and counts lines, and OpenField spots the keyword that opens a field. Unquote
 * decodes each quoted segment. Builder gathers the current entry, appends continuation strings to
 * the open field, and records the entry on a blank line, a comment, a msgctxt, a second msgid or
 * the end of the text. The first malformed line stops parsing, keeping the entries already
 * recorded plus an error that names the line.
 */
#include "texts/po_file.h"

#include <cstddef>
#include <optional>

namespace zq {

namespace {

// The keyword a line starts with, and where its quoted text begins.
enum class Field { kNone, kContext, kId, kPlural, kString, kPluralString };

struct LineReader {
  std::string_view text;
  std::size_t at = 0;
  int number = 0;

  // A trailing '\r' is dropped so CRLF text reads the same. A last line without '\n' is still
  // returned, but text that ends in '\n' yields no empty last line.
  bool Next(std::string_view& line) {
    if (at >= text.size()) {
      return false;
    }
    const std::size_t end = text.find('\n', at);
    line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    ++number;
    return true;
  }
};

std::string_view TrimLeft(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  return line;
}

// One "..." string (with C escapes) making up the whole of `quoted` but
// blanks; nullopt when it is not one.
std::optional<std::string> Unquote(std::string_view quoted) {
  quoted = TrimLeft(quoted);
  while (!quoted.empty() && (quoted.back() == ' ' || quoted.back() == '\t')) {
    quoted.remove_suffix(1);
  }
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    return std::nullopt;
  }
  // The bare quotes "" leave an empty body and unquote to an empty string.
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string text;
  text.reserve(quoted.size());
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c == '"') {
      return std::nullopt;  // a quote inside must be escaped
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash at the end of the body, as in "abc\" whose closing quote is escaped, escapes
    // nothing and fails.
    if (++i == quoted.size()) {
      return std::nullopt;
    }
    switch (quoted[i]) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '"':
        text += '"';
        break;
      case '\\':
        text += '\\';
        break;
      case 'a':
        text += '\a';
        break;
      // Only these six escapes are accepted; any other, such as \0 or \x41, fails the whole line.
      default:
        return std::nullopt;
    }
  }
  return text;
}

struct Keyword {
  std::string_view name;
  Field field;
};
constexpr Keyword kKeywords[] = {{"msgctxt", Field::kContext},
                                 {"msgid_plural", Field::kPlural},
                                 {"msgid", Field::kId},
                                 {"msgstr[", Field::kPluralString},
                                 {"msgstr", Field::kString}};

// The field a line opens, and the rest of the line after its keyword.
Field OpenField(std::string_view line, std::string_view& rest) {
  for (const Keyword& keyword : kKeywords) {
    if (line.substr(0, keyword.name.size()) != keyword.name) {
      continue;
    }
    rest = line.substr(keyword.name.size());
    // The index inside msgstr[...] is skipped unchecked: msgstr[0] "x" leaves rest as the blank
    // and "x". A missing ']' opens no field.
    if (keyword.field == Field::kPluralString) {
      const std::size_t close = rest.find(']');
      if (close == std::string_view::npos) {
        return Field::kNone;
      }
      rest = rest.substr(close + 1);
    }
    // A blank must follow the keyword, so "msgstrx" opens nothing.
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) {
      continue;  // "msgid" is a prefix of "msgid_plural"
    }
    return keyword.field;
  }
  return Field::kNone;
}

class Builder {
 public:
  explicit Builder(PoFile& file) : file_(file) {}

  // Every comment line records any entry in progress and resets its flags before reading this
  // line's own.
  void Comment(std::string_view line) {
    Finish();
    if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) {
      fuzzy_ = true;
    }
  }
  void Open(Field field, std::string text) {
    // msgctxt always starts a new entry. msgid does so only when the entry already has one, so a
    // msgctxt line followed by a msgid stays one entry.
    if (field == Field::kContext || (field == Field::kId && seenId_)) {
      Finish();
    }
    field_ = field;
    seenId_ = seenId_ || field == Field::kId;
    Append(std::move(text));
  }
  // Only msgid and msgstr text is kept. Context and plural-id text is dropped, and of a plural
  // entry only its first msgstr[...] field is kept.
  void Append(std::string text) {
    if (field_ == Field::kId) {
      msgid_ += text;
    } else if (field_ == Field::kString || (field_ == Field::kPluralString && !seenPluralString_)) {
      msgstr_ += text;
    }
  }
  Field Current() const { return field_; }
  // This is called at each keyword line, so once a msgstr[...] field has ended, later ones add
  // nothing.
  void EndPluralString() {
    seenPluralString_ = seenPluralString_ || field_ == Field::kPluralString;
  }
  void Finish() {
    // An entry with an empty msgid, such as the header, is not recorded, and neither is a msgctxt
    // that has no msgid.
    if (seenId_ && !msgid_.empty()) {
      file_.entries.push_back({std::move(msgid_), std::move(msgstr_), fuzzy_});
    }
    msgid_.clear();
    msgstr_.clear();
    fuzzy_ = false;
    seenId_ = false;
    seenPluralString_ = false;
    field_ = Field::kNone;
  }

 private:
  PoFile& file_;
  std::string msgid_;
  std::string msgstr_;
  bool fuzzy_ = false;
  bool seenId_ = false;
  bool seenPluralString_ = false;
  Field field_ = Field::kNone;
};

}  // namespace

PoFile ParsePoFile(std::string_view text) {
  PoFile file;
  Builder builder(file);
  LineReader reader{text};
  std::string_view line;
  while (reader.Next(line)) {
    line = TrimLeft(line);
    if (line.empty()) {
      builder.Finish();
      continue;
    }
    if (line.front() == '#') {
      builder.Comment(line);
      continue;
    }
    std::string_view rest;
    Field field = Field::kNone;
    if (line.front() != '"') {
      field = OpenField(line, rest);
      if (field == Field::kNone) {
        // reader.number counts from 1 and includes blank and comment lines.
        file.error = "line " + std::to_string(reader.number) + ": unknown keyword";
        return file;
      }
      builder.EndPluralString();
    } else if (builder.Current() == Field::kNone) {
      file.error = "line " + std::to_string(reader.number) + ": text outside a field";
      return file;
    } else {
      rest = line;
    }
    std::optional<std::string> unquoted = Unquote(rest);
    if (!unquoted) {
      file.error = "line " + std::to_string(reader.number) + ": bad quoted text";
      return file;
    }
    if (field == Field::kNone) {
      builder.Append(std::move(*unquoted));
    } else {
      builder.Open(field, std::move(*unquoted));
    }
  }
  // The last entry needs no blank line after it; it is recorded here.
  builder.Finish();
  return file;
}

}  // namespace zq

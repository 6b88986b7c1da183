/*
 * Parses a program's plain-text help into a HelpText of synopsis forms, prose paragraphs and
 * headed lists of term and text entries. ParseHelpText walks the lines once and sorts each one by
 * its indent and by three flags that say what the line before was; a blank line clears all three
 * flags. A usage word at column 0 starts a synopsis form. An unindented line that ends in ':' and
 * is followed by an indented line opens a list. Any other unindented line is prose. Indented lines
 * become entries, continuations of an entry, or stray prose. List then finds a list by its exact
 * heading.
 */
#include "manpages/help_text.h"
#include "texts/translate.h"

#include <algorithm>
#include <cctype>

namespace zq::man {
namespace {

// A trailing newline adds no empty last element, but blank lines inside the text do become empty
// views, which the parser uses to end blocks.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    lines.push_back(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  }
  return lines;
}

// A line of only blanks counts as indented by its full length.
std::size_t Indent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? line.size() : first;
}

// '\r' is trimmed as well, so text with CRLF line ends parses the same as text with LF.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The length of the usage word the line starts with ("usage:" in any case,
// or its translation), 0 when none.
std::size_t UsageWordLength(std::string_view line) {
  // "usage:" is matched in any case by lowering each character of the line before comparing. The
  // translated word must match exactly. For example, "Usage: zq61-cli ..." gives 6.
  constexpr std::string_view kUsage = "usage:";
  if (line.size() >= kUsage.size() &&
      std::equal(kUsage.begin(), kUsage.end(), line.begin(),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
    return kUsage.size();
  }
  const std::string_view translated = Tr(kUsage);
  return line.starts_with(translated) ? translated.size() : 0;
}

std::string_view FirstWord(std::string_view text) {
  return text.substr(0, text.find_first_of(" \t"));
}

void AppendLine(std::string& to, std::string_view line, char separator) {
  if (!to.empty()) {
    to += separator;
  }
  to += line;
}

// Term and text are split at the first run of two spaces. For example, "-y, --yes  answer Yes"
// gives the term "-y, --yes" and the text "answer Yes". A line without such a gap becomes a term
// with empty text, which later deeper lines extend.
HelpItem SplitItem(std::string_view trimmed) {
  const std::size_t gap = trimmed.find("  ");
  if (gap == std::string_view::npos) {
    return {std::string(trimmed), {}};
  }
  return {std::string(trimmed.substr(0, gap)), std::string(Trim(trimmed.substr(gap)))};
}

}  // namespace

const HelpList* HelpText::List(std::string_view heading) const {
  const auto found = std::find_if(lists.begin(), lists.end(), [heading](const HelpList& list) {
    return list.heading == heading;
  });
  // The pointer points into `lists`. It stays valid only while this HelpText lives and `lists` is
  // not resized.
  return found == lists.end() ? nullptr : &*found;
}

HelpText ParseHelpText(std::string_view text) {
  // kNone marks that no list is current, so indented lines open a new list without a heading.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<std::string_view> lines = SplitLines(text);
  HelpText help;
  std::string_view program;     // the first usage line's first word
  bool inUsage = false;         // the last line was a usage line
  bool inParagraph = false;     // the last line was prose
  bool inItem = false;          // the last line belonged to an entry
  std::size_t current = kNone;  // the list that entries go to
  std::size_t itemIndent = 0;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string_view trimmed = Trim(line);
    const std::size_t indent = Indent(line);
    if (trimmed.empty()) {
      inUsage = inParagraph = inItem = false;
      continue;
    }
    // Only unindented lines are checked for the usage word. The synopsis form is what follows that
    // word, and its first word is kept as `program`, so that later lines can be told apart as new
    // forms or continuations.
    if (const std::size_t usage = indent == 0 ? UsageWordLength(trimmed) : 0; usage != 0) {
      help.synopsis.emplace_back(Trim(trimmed.substr(usage)));
      program = FirstWord(help.synopsis.back());
      inUsage = true;
      inParagraph = inItem = false;
      continue;
    }
    // An indented line right after a usage line that starts with the program's name is another
    // form. Any other such line is joined to the last form with a space.
    if (inUsage && indent > 0) {
      if (FirstWord(trimmed) == program) {
        help.synopsis.emplace_back(trimmed);
      } else {
        AppendLine(help.synopsis.back(), trimmed, ' ');
      }
      continue;
    }
    inUsage = false;

    if (indent == 0) {
      inItem = false;
      current = kNone;
      // A heading needs a non-blank, indented next line. "Commands:" followed by a blank line
      // stays prose.
      const bool nextIndented =
          i + 1 < lines.size() && Indent(lines[i + 1]) > 0 && !Trim(lines[i + 1]).empty();
      if (trimmed.back() == ':' && nextIndented) {
        help.lists.push_back({std::string(trimmed.substr(0, trimmed.size() - 1)), {}});
        current = help.lists.size() - 1;
        inParagraph = false;
        continue;
      }
      // Consecutive unindented prose lines are joined with newlines into one paragraph.
      if (!inParagraph) {
        help.paragraphs.emplace_back();
      }
      AppendLine(help.paragraphs.back(), trimmed, '\n');
      inParagraph = true;
      continue;
    }

    inParagraph = false;
    // A continuation must come right after an entry and be indented deeper than the list's first
    // entry. It extends the term while the entry has no text, and the text otherwise.
    if (current != kNone && inItem && indent > itemIndent) {
      HelpItem& item = help.lists[current].items.back();
      // An entry without text yet goes on with its term (a long synopsis).
      if (item.text.empty()) {
        AppendLine(item.term, trimmed, ' ');
      } else {
        AppendLine(item.text, trimmed, '\n');
      }
      continue;
    }
    // Once a list has entries, an indented line at another indent that is not a continuation
    // becomes its own paragraph instead of an entry.
    if (current != kNone && !help.lists[current].items.empty() && indent != itemIndent) {
      // Indented, but neither an entry nor the continuation of one: prose.
      help.paragraphs.emplace_back(trimmed);
      inItem = false;
      continue;
    }
    // Entries with no heading above them go to a list with an empty heading, which EmulatorPage
    // takes as options.
    if (current == kNone) {
      help.lists.emplace_back();
      current = help.lists.size() - 1;
    }
    // The first entry of each list fixes the indent that later entries and continuations are
    // measured against.
    if (help.lists[current].items.empty()) {
      itemIndent = indent;
    }
    help.lists[current].items.push_back(SplitItem(trimmed));
    inItem = true;
  }
  return help;
}

}  // namespace zq::man

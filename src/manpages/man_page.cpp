/*
 * Renders a ManPage as roff source for the man macros. The output is the .TH header, the one-line
 * NAME, the SYNOPSIS forms, then each section's paragraphs followed by its items, and a SEE ALSO
 * list last when there is one. Text escaping is left to RoffText, RoffTerm and RoffLiteral. The
 * helpers here quote macro arguments, uppercase headings and lay out items as .TP and .TQ tagged
 * paragraphs.
 */
#include "manpages/man_page.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "manpages/roff.h"
#include "texts/translate.h"

namespace zq::man {
namespace {

// A macro argument in double quotes; a quote inside cannot be written there.
std::string Quoted(std::string_view text) {
  // The last character RoffText returns, its line end, is dropped so that the argument stays on
  // the .TH line.
  std::string line = RoffText(text);
  if (!line.empty()) {
    line.pop_back();
  }
  std::string out = "\"";
  for (const char c : line) {
    // A double quote would end the argument early, so it is written as a single quote.
    out += c == '"' ? '\'' : c;
  }
  return out + "\"";
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// A section heading: the man macros join its words, no quotes needed.
std::string Heading(std::string_view title) {
  return ".SH " + RoffText(Upper(title));
}

// At least one part is always returned. An empty text gives one empty part, and "a\n\nb" split at
// "\n\n" gives "a" and "b".
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) {
      return parts;
    }
    text = text.substr(at + separator.size());
  }
}

void AppendItem(const HelpItem& item, bool literalTerm, std::string& out) {
  bool first = true;
  // Each line of the term is one tag. The first opens a .TP and each later one a .TQ, so that
  // several forms share one text.
  for (const std::string_view term : Split(item.term, "\n")) {
    out += first ? ".TP\n" : ".TQ\n";
    out += literalTerm ? "\\fB" + RoffLiteral(term) + "\\fR\n" : RoffTerm(term) + "\n";
    first = false;
  }
  first = true;
  // The text is split into paragraphs at blank lines. The first follows the tag directly, later
  // ones start with .IP to keep the indent, and paragraphs that are empty after escaping are
  // skipped.
  for (const std::string_view paragraph : Split(item.text, "\n\n")) {
    const std::string text = RoffText(paragraph);
    if (text.empty()) {
      continue;
    }
    out += first ? "" : ".IP\n";
    out += text;
    first = false;
  }
}

}  // namespace

std::string RenderManPage(const ManPage& page) {
  std::string out;
  out += ".\\\" Made at build time from the program's own help texts.\n";
  // The .TH arguments are the uppercased name, section 1, the date, the source and the manual's
  // title.
  out += ".TH \"" + RoffLiteral(Upper(page.name)) + "\" 1 " + Quoted(page.date) + " " +
         Quoted(page.source) + " " + Quoted(Tr("User Commands")) + "\n";
  out += ".nh\n";  // no hyphens inside names such as $ZQ61_DEVICE_DIR
  // TRANSLATORS: the headings of a manual page's sections.
  out += Heading(Tr("name"));
  // "name \- summary" on one line, as the whatis database reads it.
  std::string summary = RoffText(page.summary);
  // The summary is put on one line, so that a line end inside it does not break the whatis entry.
  std::replace(summary.begin(), summary.end(), '\n', ' ');
  out += RoffLiteral(page.name) + " \\- " + summary;
  // RoffText's closing line end has just become a space, so it is turned back into a newline for
  // the next .SH.
  if (out.back() == ' ') {
    out.back() = '\n';
  }
  out += Heading(Tr("synopsis"));
  bool first = true;
  for (const std::string& line : page.synopsis) {
    // The forms are separated by .br, so that each form starts a new output line.
    out += first ? "" : ".br\n";
    out += RoffTerm(line) + "\n";
    first = false;
  }
  for (const ManSection& section : page.sections) {
    out += Heading(Tr(section.title));
    for (const std::string& paragraph : section.paragraphs) {
      const std::string text = RoffText(paragraph);
      if (!text.empty()) {
        out += ".PP\n" + text;
      }
    }
    for (const HelpItem& item : section.items) {
      AppendItem(item, section.literalTerms, out);
    }
  }
  if (!page.seeAlso.empty()) {
    out += Heading(Tr("see also"));
    // The names are separated by commas, and the last one ends without a comma.
    for (std::size_t i = 0; i < page.seeAlso.size(); ++i) {
      out += "\\fB" + RoffLiteral(page.seeAlso[i]) + "\\fR(1)";
      out += i + 1 < page.seeAlso.size() ? ",\n" : "\n";
    }
  }
  return out;
}

}  // namespace zq::man

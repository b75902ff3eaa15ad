/*
 * Appends an incremental update that gives a PDF a title, leaving the bytes before it unchanged.
 * The last trailer supplies the object count, the catalog and the old information; the update then
 * consists of a new information object, a one-entry cross-reference section and a trailer whose
 * /Prev leads back to the old table. Values are found by text search rather than a full PDF
 * parser, and the input comes back as it was when a needed one is missing.
 */
#include "shell/print/pdf_title.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace kalvoro {

namespace {

struct Reference {
  long long number = 0;
  long long generation = 0;
};

size_t SkipSpaces(std::string_view text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Moves `at` past the spaces and digits it reads, so that ReferenceAfter can call it twice in a
// row for "11 0 R". Without a digit the result is empty.
std::optional<long long> NumberAt(std::string_view text, size_t& at) {
  at = SkipSpaces(text, at);
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
  long long number = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) number = number * 10 + (text[at] - '0');
  return number;
}

std::optional<long long> NumberAfter(std::string_view text, std::string_view key) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  return NumberAt(text, at);
}

// "number generation R" after the key.
std::optional<Reference> ReferenceAfter(std::string_view text, std::string_view key) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  const auto number = NumberAt(text, at);
  const auto generation = NumberAt(text, at);
  at = SkipSpaces(text, at);
  if (!number || !generation || at >= text.size() || text[at] != 'R') return std::nullopt;
  return Reference{*number, *generation};
}

// The entries of the object's dictionary, between its outer "<<" and ">>".
std::string_view DictionaryEntries(std::string_view pdf, const Reference& object) {
  const std::string head = std::to_string(object.number) + " " + std::to_string(object.generation) + " obj";
  for (size_t at = pdf.find(head); at != std::string_view::npos; at = pdf.find(head, at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(pdf[at - 1]))) continue;  // "11 0 obj" holds "1 0 obj"
    const size_t open = SkipSpaces(pdf, at + head.size());
    if (pdf.compare(open, 2, "<<") != 0) return {};
    int depth = 0;
    // Depth tracks nested dictionaries: "<</A <</B 1>> /C 2>>" gives "/A <</B 1>> /C 2", because
    // the inner ">>" only brings the depth back to 1.
    for (size_t i = open; i + 1 < pdf.size(); ++i) {
      if (pdf.compare(i, 2, "<<") == 0) {
        ++depth;
        ++i;
      } else if (pdf.compare(i, 2, ">>") == 0) {
        if (--depth == 0) return pdf.substr(open + 2, i - open - 2);
        // Steps over the second bracket, so that ">>>>" counts as two closings and not three.
        ++i;
      }
    }
    return {};
  }
  return {};
}

// A text string in UTF-16 with its byte order mark, written in hexadecimal.
std::string HexText(std::u16string_view text) {
  std::string hex = "<FEFF";
  char unit[5];
  // U+0425 is written as 0425; a character beyond U+FFFF goes out as its two surrogates, four
  // digits each.
  for (const char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
    hex += unit;
  }
  return hex + ">";
}

}  // namespace

std::string WithPdfTitle(std::string pdf, std::u16string_view title) {
  const size_t start_xref = pdf.rfind("startxref");
  const size_t trailer = pdf.rfind("trailer", start_xref);
  if (start_xref == std::string::npos || trailer == std::string::npos) return pdf;
  const std::string_view trailer_text = std::string_view(pdf).substr(trailer, start_xref - trailer);
  const auto size = NumberAfter(trailer_text, "/Size");
  const auto root = ReferenceAfter(trailer_text, "/Root");
  const auto previous_xref = NumberAfter(std::string_view(pdf).substr(start_xref), "startxref");
  if (!size || !root || !previous_xref) return pdf;

  std::string entries = "/Title " + HexText(title);
  if (const auto info = ReferenceAfter(trailer_text, "/Info")) {
    const std::string_view kept = DictionaryEntries(pdf, *info);
    if (kept.find("/Title") == std::string_view::npos) entries += "\n" + std::string(kept);
  }
  // The new information takes the next free object number.
  const long long object = *size;
  // Must come before the offset is taken, as the new object starts right after this line end.
  if (!pdf.empty() && pdf.back() != '\n') pdf += '\n';
  char offset[11];
  std::snprintf(offset, sizeof offset, "%010zu", pdf.size());
  pdf += std::to_string(object) + " 0 obj\n<<" + entries + ">>\nendobj\n";
  const size_t xref = pdf.size();
  // A table entry must be exactly 20 bytes: 10 for the offset, 5 for the generation, the letter,
  // two separating spaces, and the closing space with its line end.
  pdf += "xref\n" + std::to_string(object) + " 1\n" + offset + " 00000 n \n";
  // /Size is one above the highest object number: an old size of 12 makes the new object 12 and
  // the new size 13.
  pdf += "trailer\n<</Size " + std::to_string(object + 1) + " /Root " + std::to_string(root->number) + " " +
         std::to_string(root->generation) + " R /Info " + std::to_string(object) + " 0 R /Prev " +
         std::to_string(*previous_xref) + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace kalvoro

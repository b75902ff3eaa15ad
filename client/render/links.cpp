/*
 * Turns the footnotes, internal links and picture marks of a cp1251 line into HTML. Link text is
 * split at "=", its target cleaned into an article name plus an optional "#s" anchor, and the
 * upper-case name looked up in the store to decide between a link and italics. One scanner serves
 * both the rendering of links and the functions that just collect titles or visible text.
 * RenderState carries the footnote list, the lexicon flag and the formatter that gives access to
 * the store, so footnote numbers run on while the same state is used.
 */
#include "render/links.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "render/picture_files.h"
#include "store/store.h"
#include "render/page_formatter.h"
#include "text/integer_text.h"
#include "render/pattern.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

constexpr std::string_view kFootnoteOpen = "[[";
constexpr std::string_view kFootnoteClose = "]]";
constexpr std::string_view kLinkOpen = "((";
// The cp1251 codes of these two letters lie outside the unbroken range from "А" to "я".
constexpr char kCapitalYo = '\xA8';
constexpr char kSmallYo = '\xB8';

// Mark n is named b<n> and points to #a<n>, so n has to be the note's place in the list, counted
// from 1.
void AppendFootnoteMark(size_t n, std::string& out) {
  const std::string number = std::to_string(n);
  out += " <a NAME = \"b" + number + "\" href = \"#a" + number + "\">[" + number + "]</a>";
}

// Position of the character that closes a link opened at `open`, or npos: the
// second of two ")" neither of which closes a "(" opened inside the link.
size_t FindLinkClosing(std::string_view line, size_t open) {
  // The scan starts at the second "(", so depth becomes 1 there. In "((a (b)))" the ")" after b
  // returns depth from 2 to 1 and leaves run alone; the next two bring run to -1 and -2, and the
  // last is the closing.
  long depth = 0;
  long run = 0;
  for (size_t k = open + 1; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '(') {
      ++depth;
      ++run;
    } else if (c == ')') {
      --depth;
      if (depth <= 0) --run;
    } else {
      // Any other character between two ")" starts the run again, so "x) y" does not close a link.
      run = 0;
    }
    if (run == -2) return k;
  }
  return std::string_view::npos;
}

// Trims the spaces at both ends, shrinks runs of spaces to one, writes "ё"
// and "Ё" as "е" and "Е", then drops the double quotes, in this order.
std::string CleanTargetText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string shrunk;
  shrunk.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' || text[i - 1] != ' ') shrunk += text[i];  // text[0] is no space
  std::string out;
  out.reserve(shrunk.size());
  for (char c : shrunk) {
    // Quotes go after the spaces are shrunk, so a quote between two spaces leaves both of them:
    // the target a " b becomes "a  b".
    if (c == '"') continue;
    out += c == kSmallYo ? "е"_cp[0] : c == kCapitalYo ? "Е"_cp[0] : c;
  }
  return out;
}

struct LinkParts {
  std::string_view target;
  std::string_view shown;
};

// "target=shown", or a target shown as it is written.
LinkParts SplitLink(std::string_view content) {
  // The first "=" divides, and later ones belong to the shown text: "a=b=c" shows "b=c". Both
  // parts are views into content.
  const size_t equals = content.find('=');
  if (equals == std::string_view::npos) return {content, content};
  return {content.substr(0, equals), content.substr(equals + 1)};
}

std::string ExpandLink(std::string_view content, RenderState& state) {
  const LinkParts parts = SplitLink(content);
  return MakeLink(parts.shown, CleanLinkTarget(parts.target), state);
}

}  // namespace

std::string ExtractFootnotes(std::string_view line, RenderState& state) {
  size_t open = line.find(kFootnoteOpen);
  size_t close = line.find(kFootnoteClose);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::string(line);
  std::string out;
  out.reserve(line.size() + 64);
  size_t pos = 0;
  while (open != std::string_view::npos && close != std::string_view::npos) {
    const size_t noteBegin = open + kFootnoteOpen.size();
    // The note is empty when the "]]" directly follows the "[[" or stands before it. It is stored
    // before the mark is written, because the new size of the list is the note's number.
    state.footnotes.emplace_back(close > noteBegin ? line.substr(noteBegin, close - noteBegin) : std::string_view());
    // open is not less than pos here, since an opening that fell behind is searched again below;
    // otherwise the length would wrap around.
    out += line.substr(pos, open - pos);
    AppendFootnoteMark(state.footnotes.size(), out);
    pos = close + kFootnoteClose.size();
    // Both searches restart after the "]]"; an opening still ahead stays valid.
    if (open < pos) open = line.find(kFootnoteOpen, pos);
    close = line.find(kFootnoteClose, pos);
  }
  out += line.substr(pos);
  return out;
}

std::string CleanLinkTarget(std::string_view written) {
  // The number must end the target: "a,7x" has no verse and keeps its comma.
  static const Pattern verseNumber("[,:]\\s*(\\d+)$");
  // The first group is greedy and reaches to the last separator, so "a, b, 7" keeps "a, b".
  static const Pattern beforeLastSeparator("(.+)[,:](.+)");
  std::string target = CleanTargetText(written);
  PatternMatch verse;
  if (verseNumber.Search(target, 0, verse)) {
    // Taken before the target is rewritten. For "Быт. 1:5" the number is 5, the target shrinks to
    // "Быт. 1", loses its dot and ends as "Быт 1#s5". Dots are removed just in targets with a
    // verse.
    const std::string number(verse.Group(1));
    beforeLastSeparator.ReplaceAll(target, "$1");
    std::erase(target, '.');
    target += "#s" + number;
  }
  return target;
}

namespace {

// Replaces every "((" ... "))" of a line by expand(what stands between them).
template <typename Expand>
std::string ReplaceLinks(std::string_view text, Expand expand) {
  size_t open = text.find(kLinkOpen);
  if (open == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t pos = 0;
  while (open != std::string_view::npos) {
    while (open + 2 < text.size() && text[open + 2] == '(') ++open;
    // In a run of three or more "(", open has moved to the last two, and the earlier ones are
    // copied as plain text.
    const size_t closing = FindLinkClosing(text, open);
    out += text.substr(pos, open - pos);
    // Without a closing, expand gets an empty text and one "(" is consumed, so the scan moves on:
    // "a ((b" becomes "a ", the expansion and "(b".
    if (closing == std::string_view::npos) {
      out += expand(std::string_view());
      pos = open + 1;
    } else {
      // closing is the second ")", so the content stops before closing - 1. For "((a))" closing is
      // 4 and the length 4 - 1 - 2 = 1.
      out += expand(text.substr(open + 2, closing - 1 - (open + 2)));
      pos = closing + 1;
    }
    open = text.find(kLinkOpen, pos);
  }
  out += text.substr(pos);
  return out;
}

}  // namespace

std::string ExpandLinks(std::string line, RenderState& state) {
  if (line.find(kLinkOpen) == std::string::npos) return line;
  return ReplaceLinks(line, [&state](std::string_view content) { return ExpandLink(content, state); });
}

std::string LinkTextsOnly(std::string_view line) {
  return ReplaceLinks(line, [](std::string_view content) { return std::string(SplitLink(content).shown); });
}

namespace {

// The title a written link target leads to: cleaned, without its anchor.
std::string LinkedTitle(std::string_view written) {
  std::string target = CleanLinkTarget(written);
  const size_t anchor = target.find("#s");
  // A target that is nothing but an anchor is kept whole, so the title does not become empty.
  if (anchor != std::string::npos && anchor > 0) target.resize(anchor);
  // Upper case is the form in which MakeLink looks titles up.
  return UpperCase(target);
}

}  // namespace

std::optional<std::string> FirstLinkTarget(std::string_view text) {
  const size_t open = text.find(kLinkOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = text.find("))", open + 2);
  if (close == std::string_view::npos) return std::nullopt;
  return LinkedTitle(SplitLink(text.substr(open + 2, close - open - 2)).target);
}

std::vector<std::string> LinkedTitles(std::string_view text) {
  std::vector<std::string> titles;
  // ReplaceLinks serves as a walker here and its result is dropped. Empty content, which an
  // unclosed link also gives, adds no title; repeated titles stay in the list.
  ReplaceLinks(text, [&](std::string_view content) {
    if (!content.empty()) titles.push_back(LinkedTitle(SplitLink(content).target));
    return std::string();
  });
  return titles;
}

std::string MakeLink(std::string_view shown, std::string_view target, RenderState& state) {
  // Needs text on both sides of "#s"; otherwise the target is looked up as it stands.
  static const Pattern anchored("(.+)#s(.+)$");
  std::string anchor;
  PatternMatch split;
  if (anchored.Search(target, 0, split)) {
    anchor = "#s" + std::string(split.Group(2));
    target = split.Group(1);
  }
  // The key serves both the lookup and the address, while the title attribute keeps the target's
  // own letter case.
  const std::string key = UpperCase(target);
  if (!state.formatter->Data().GetStore().TitleExists(key)) return "<i>" + std::string(shown) + "</i>";
  std::string link = "<a href=\"" + key;
  // Lexicon addresses are the bare key plus anchor, "БЫТ 1#s5"; pages get "БЫТ 1.html#s5" with a
  // title and a class.
  if (state.lexicon) {
    link += anchor + "\">";
  } else {
    link += ".html" + anchor + "\" title=\"";
    link += target;
    link += "\" class='existlink'>";
  }
  link += shown;
  link += "</a>";
  return link;
}

std::string ExpandPictures(std::string line, RenderState& state) {
  // Digits alone count as a picture number, so "@x@" stays in the line. A mark whose picture is
  // missing is replaced by nothing.
  static const Pattern pictureMark("@(\\d+)@");
  if (line.find('@') == std::string::npos) return line;
  pictureMark.ReplaceAllWith(line, [&state](const PatternMatch& match, std::string& out) {
    out += MakePicture(match.Group(1), state);
  });
  return line;
}

std::string MakePicture(std::string_view id, RenderState& state) {
  // Comes before the number is read, so in the lexicon even a number that is too large gives an
  // empty text and no error.
  if (state.lexicon) return {};
  ReadInteger(id);  // a number beyond 32 bits stops the page
  const PageContext& context = state.formatter->Context();
  const std::optional<PictureFiles> files =
      FindPictureFiles(state.formatter->Data().GetStore(), context.images_folder, id);
  if (!files) return {};
  std::string html = "<TABLE class=\"pic\" width=\"1%\"><tr><td><a href=\"";
  // With a full picture the link opens that file. Otherwise it leads to the picture's page on the
  // site, where the id keeps its leading zeros as written.
  if (!files->full.empty()) {
    html += context.images_address + Utf8ToCp1251Lossy(files->full) + "\" target=_BLANK>";
  } else {
    html += state.formatter->Settings().site_address + "/pictures/";
    html += id;
    html += ".html\">";
  }
  // File names are converted from UTF-8 because the page is cp1251. The address and the name are
  // joined with nothing between them.
  html += "<img src=\"" + context.images_address + Utf8ToCp1251Lossy(files->reduced) + "\" title=\"" +
          files->caption + "\" border=0></a></td></tr>";
  html += "<tr><td class=\"picdesc\">" + files->caption + "</td></tr></table>";
  return html;
}

}  // namespace kalvoro

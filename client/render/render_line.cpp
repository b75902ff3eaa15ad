/*
 * Turns one line of wiki markup into HTML. ProcessLine cuts the line at its nowiki tags, sends the
 * markup pieces through RenderLine and joins the results. RenderLine applies its transforms in a
 * fixed order, since later ones depend on what earlier ones consumed or wrote. RenderState carries
 * the open nowiki block and the list depths from line to line, so lines must be given in page
 * order with the same state.
 */
#include "render/render_line.h"

#include <vector>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "render/page_formatter.h"
#include "render/hyperlinks_decorator.h"
#include "render/inline_markup.h"
#include "render/links.h"
#include "render/pattern.h"
#include "render/text_replace.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

constexpr std::string_view kNowikiOpen = "<nowiki>";
constexpr std::string_view kNowikiClose = "</nowiki>";

// kVerbatim is nowiki text whose closing tag stands on the same line and is copied as it is;
// kEscaped runs on past the line end and has its tags escaped.
enum class PieceKind { kMarkup, kVerbatim, kEscaped };

struct Piece {
  PieceKind kind;
  std::string_view text;
};

// Cuts a line at its nowiki tags, updating state.nowiki as the tags are met.
std::vector<Piece> SplitNowiki(std::string_view line, bool& nowiki) {
  std::vector<Piece> pieces;
  while (true) {
    if (!nowiki) {
      const size_t open = line.find(kNowikiOpen);
      // With no tag left, open is npos and substr takes the whole rest. "x<nowiki>a</nowiki>b"
      // gives markup "x", verbatim "a" and markup "b".
      pieces.push_back({PieceKind::kMarkup, line.substr(0, open)});
      if (open == std::string_view::npos) break;
      nowiki = true;
      line.remove_prefix(open + kNowikiOpen.size());
    } else {
      const size_t close = line.find(kNowikiClose);
      if (close == std::string_view::npos) {
        // nowiki stays true here, so the next line starts inside the block.
        pieces.push_back({PieceKind::kEscaped, line});
        break;
      }
      pieces.push_back({PieceKind::kVerbatim, line.substr(0, close)});
      nowiki = false;
      line.remove_prefix(close + kNowikiClose.size());
    }
  }
  return pieces;
}

bool OnlySpaces(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

size_t LeadingCount(std::string_view line, std::string_view chars) {
  const size_t end = line.find_first_not_of(chars);
  return end == std::string_view::npos ? line.size() : end;
}

void ExpandMapLinks(std::string& line, const RenderSettings& settings) {
  static const Pattern mapLink("\\(\\(Карты:\\s*([\\d\\.]*),\\s*([\\d\\.]*),\\s*([\\d\\.]*),(.+)\\)\\)"_cp);
  if (line.find("((") == std::string::npos) return;
  // The Yandex address takes the first two numbers swapped, the Google address in the order
  // written.
  const std::string replacement = "<a href=\"" + settings.yandex_maps_address +
                                  "/?ll=$2,$1&z=$3&l=sat,skl&pt=$2,$1\">" + std::string("Яндекс-карты"_cp) +
                                  "</a>, <a href=\"" + settings.google_maps_address +
                                  "/?ll=$1,$2&zoom=$3&t=h&q=$1,$2\">Google maps</a>";
  mapLink.ReplaceAll(line, replacement);
}

void ExpandStressMarks(std::string& line, bool lexicon) {
  static const Pattern stressedVowel("([АаУуЕеОоИиЯяЮюЭэЁёЫы])(\\'){1}"_cp);
  if (line.find('\'') == std::string::npos) return;
  stressedVowel.ReplaceAll(line, lexicon ? "$1" : "$1&#769;");
}

void ExpandParallelRows(std::string& line) {
  // The greedy (.+) makes the last "|" the divider. The number between the hashes is used three
  // times: in both cells and in the anchor name.
  static const Pattern parallelRow("#([\\d,\\s]*)#(.+)\\|(.*)");
  if (line.find('|') == std::string::npos) return;
  parallelRow.ReplaceAll(line,
                         "<table width=\"100%\"><tr bgcolor=\"#EFEFEF\"><td width=\"50%\"><font color=\"blue\">$1"
                         "</font><a name=\"s$1\">&nbsp;</a> <b>$2</b></td><td width=\"50%\"><font color=\"blue\">"
                         "$1</font> <b>$3</b></td></tr></table>");
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

std::string ProcessLine(std::string_view line, RenderState& state) {
  if (!state.nowiki && line.find(kNowikiOpen) == std::string_view::npos) return RenderLine(std::string(line), state);
  const std::vector<Piece> pieces = SplitNowiki(line, state.nowiki);
  // Text after a nowiki block is rendered before the text in front of it, so
  // the list state follows the line from its end.
  std::vector<std::string> html(pieces.size());
  for (size_t i = pieces.size(); i-- > 0;) {
    const Piece& piece = pieces[i];
    if (piece.kind == PieceKind::kMarkup) html[i] = RenderLine(std::string(piece.text), state);
    else if (piece.kind == PieceKind::kEscaped) html[i] = EscapeTags(piece.text);
    else html[i] = piece.text;
  }
  if (html.size() == 1) return std::move(html[0]);
  std::string out;
  for (const std::string& part : html) out += part;
  return out;
}

std::string RenderLine(std::string line, RenderState& state) {
  PageFormatter& formatter = *state.formatter;
  ReplaceText(line, "%%Словники%%"_cp, " ");
  RemoveTemplateCalls(line);
  // Template calls are gone by now, so a line of only "{{x}}" counts as blank too. The "<P>" goes
  // on through the steps below, and ExpandLists puts the closing tags of open lists before it.
  if (OnlySpaces(line) && state.lineIndex + 1 < state.lines.size()) line = "<P>";
  if (line.empty()) return line;
  if (line.find("%%COUNT%%") != std::string::npos)
    ReplaceText(line, "%%COUNT%%", std::to_string(formatter.Data().ArticleCount()));
  line = ExtractFootnotes(line, state);
  line = DecorateHyperLinks(std::move(line));
  ExpandMapLinks(line, formatter.Settings());
  // The longer mark goes first, since "==" is also part of "===".
  line = ReplacePairs(std::move(line), "===", "<h4>", "</h4>");
  line = ReplacePairs(std::move(line), "==", "<h3>", "</h3>");
  // Addresses may contain these single marks, so a line with a link keeps them. Footnote marks
  // write "<a NAME" first and do not trigger this.
  if (line.find("a href") == std::string::npos) {
    line = ReplacePairs(std::move(line), "*", "<b>", "</b>");
    line = ReplacePairs(std::move(line), "_", "<i>", "</i>");
    line = ReplacePairs(std::move(line), "^",
                        "<table align=\"right\" class=\"vrezka\" width=\"250px\"><tr><td>", "</td></tr></table>");
    line = ReplacePairs(std::move(line), "~", "<P align=\"right\"><b>", "</b></P>");
  }
  ExpandStressMarks(line, state.lexicon);
  // Comes before ExpandLists, which would take the leading "#" of a row for a numbered list.
  ExpandParallelRows(line);
  line = ExpandChapters(std::move(line));
  ExpandRule(line);
  // Closing or opening tags land in front of the line, so ExpandIndentation no longer sees a colon
  // there: ":b" after "*a" gives "</ul>:b".
  ExpandLists(line, state);
  ExpandIndentation(line, state);
  line = ExpandLinks(std::move(line), state);
  return ExpandPictures(std::move(line), state);
}

void ExpandLists(std::string& line, RenderState& state) {
  const size_t run = LeadingCount(line, "*#");
  state.starCount = 0;
  state.hashCount = 0;
  for (size_t i = 0; i < run; ++i) ++(line[i] == '*' ? state.starCount : state.hashCount);
  std::string prefix;
  // Depths follow the counts of this line. "#c" after "**b" has ulDepth 2 and starCount 0, so
  // "</ul></ul>" comes first, then "<ol>".
  if (state.ulDepth > state.starCount) prefix += Repeated("</ul>", state.ulDepth - state.starCount);
  if (state.olDepth > state.hashCount) prefix += Repeated("</ol>", state.olDepth - state.hashCount);
  if (state.starCount > state.ulDepth) prefix += Repeated("<ul>", state.starCount - state.ulDepth);
  if (state.hashCount > state.olDepth) prefix += Repeated("<ol>", state.hashCount - state.olDepth);
  state.olDepth = state.hashCount;
  state.ulDepth = state.starCount;
  if (run > 0) line = prefix + "<li>" + line.substr(run) + "</li>";
  else if (!prefix.empty()) line.insert(0, prefix);
}

void ExpandIndentation(std::string& line, RenderState& state) {
  const size_t colons = LeadingCount(line, ":");
  state.colonCount = static_cast<int>(colons);
  if (colons == 0) return;
  line = Repeated("<dir>", state.colonCount) + line.substr(colons) + Repeated("</dir>", state.colonCount);
}

}  // namespace kalvoro

/*
 * Turns a stored article into a finished page. Both public builders go through Build, which looks
 * up the article, renders its body and fills the slots of a header and a footer template.
 * RenderText leads to RenderBody, which passes the lines one by one to ProcessLine, lists the
 * collected footnotes and last puts the calendar in place of its macro. Each RenderBody call has
 * its own RenderState, so body, menu and calendar each number their footnotes from 1.
 */
#include "render/page_formatter.h"

#include <utility>
#include <vector>

#include "store/article_fields.h"
#include "render/chronology.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/integer_text.h"
#include "render/page_templates.h"
#include "render/render_line.h"
#include "render/render_state.h"
#include "render/text_replace.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

constexpr std::string_view kCalendarMacro = "%%CALEND%%";
constexpr std::string_view kLineBreak = "\r\n";

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
std::vector<std::string> SplitLines(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.emplace_back(text.substr(pos, end - pos));
    if (end == text.size()) break;
    // CR LF counts as one break: in "a\r\nb" the break is at 1 and the next line starts at 3. A
    // break at the very end adds no empty line.
    pos = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
  }
  return lines;
}

std::string StatusMessage(std::string_view status) {
  if (status == "1") return std::string("В этой статье неполная разметка."_cp);
  if (status == "0") {
    return std::string(
        "Внимание, эта статья еще не окончена и содержит лишь часть необходимой информации."_cp);
  }
  return {};
}

}  // namespace

PageFormatter::PageFormatter(ProgramFolder& data, RenderSettings settings, PageContext context)
    : data_(data), settings_(std::move(settings)), context_(std::move(context)) {}

std::string PageFormatter::BuildPage(std::string_view title) { return Build(title, false); }

std::string PageFormatter::BuildVqPage(std::string_view title) { return Build(title, true); }

std::string PageFormatter::Build(std::string_view title, bool lexicon) {
  // Held until the page is complete, so the article lookup and the lookups made while rendering
  // run inside one read transaction.
  ReadTransaction transaction(data_.GetStore());
  std::string address = settings_.site_address;
  std::string body;
  std::string status;
  if (std::optional<Article> article = data_.GetStore().FindByTitle(title)) {
    // The blank after the break makes a last line of its own, since SplitLines would drop an empty
    // one.
    body = std::move(article->text) + "\r\n ";
    status = std::move(article->status);
    address += "/articles/" + std::to_string(article->id) + ".html";
    // The range check comes before the cast, which could otherwise turn 4294967297 into kind 1.
    // The block goes in without a line break and so shares the article's first line.
    if (article->prefix_type && std::in_range<int32_t>(*article->prefix_type))
      body.insert(0, PrefixBlock(title, static_cast<int>(*article->prefix_type)));
  }
  const std::string html = RenderText(body, lexicon);

  std::string header = JoinTemplate(lexicon ? StrHeaderVQ() : StrHeader());
  ReplaceText(header, "{{TITLE}}", title);
  // The menu is markup and needs a rendering of its own, done only if the header has a slot for
  // it.
  if (header.find("{{MENU}}") != std::string::npos)
    ReplaceText(header, "{{MENU}}", RenderText(JoinTemplate(lexicon ? StrMenuVQ() : StrMenu()), lexicon));
  ReplaceText(header, "{{REDACTION}}", lexicon ? std::string() : data_.EditionText());
  std::string message = StatusMessage(status);
  // The lexicon header has no markup around its status slot, so a message brings its own; without
  // one the line stays empty.
  if (lexicon && !message.empty())
    message = "<P><center><font color=\"blue\"><b>" + message + "</b></font></center><P>";
  ReplaceText(header, "{{STATUS}}", message);
  if (!lexicon) ReplaceText(header, "{{BGCOLOR}}", "#FFFFFF");

  std::string footer = JoinTemplate(lexicon ? StrEndVQ() : StrEnd());
  ReplaceText(footer, "{{ADDRESS}}", address);
  return header + html + footer;
}

std::string PageFormatter::RenderText(std::string_view text, bool lexicon) {
  ReadTransaction transaction(data_.GetStore());
  return RenderBody(text, lexicon, true);
}

std::string PageFormatter::RenderBody(std::string_view text, bool lexicon, bool expandCalendar) {
  RenderState state;
  state.lines = SplitLines(text);
  // One more empty line is rendered after the text, so even an empty text gives one CR LF.
  state.lines.emplace_back();
  state.lexicon = lexicon;
  state.formatter = this;
  size_t size = 0;
  for (size_t i = 0; i < state.lines.size(); ++i) {
    state.lineIndex = i;
    // The HTML replaces the markup in place: while line i renders, the lines before it are already
    // HTML and those after it still markup.
    state.lines[i] = ProcessLine(state.lines[i], state);
    size += state.lines[i].size() + kLineBreak.size();
  }
  std::string result;
  result.reserve(size);
  for (const std::string& line : state.lines) {
    result += line;
    result += kLineBreak;
  }
  const size_t footnoteCount = state.footnotes.size();
  if (footnoteCount > 0) result += "<br><HR width = \"40%\" align = \"left\">";
  // The count was taken before the loop, so the loop ends even if rendering a note adds further
  // notes.
  for (size_t k = 1; k <= footnoteCount; ++k) {
    state.lineIndex = k - 1;
    const std::string number = std::to_string(k);
    result += "<P><a NAME = \"a" + number + "\" href = \"#b" + number + "\">[" + number + "]</a>&nbsp;&nbsp;";
    const std::string footnote = state.footnotes[k - 1];  // the list may grow while it renders
    result += ProcessLine(footnote, state);
  }
  // The calendar is rendered without this step, so a "%%CALEND%%" in the
  // day's own article cannot nest without end.
  if (expandCalendar && result.find(kCalendarMacro) != std::string::npos)
    ReplaceFirstText(result, kCalendarMacro, RenderBody(TodayCalendarText(), lexicon, false));
  return result;
}

std::string PageFormatter::PrefixBlock(std::string_view title, int prefix_type) const {
  return kalvoro::PrefixBlock(title, prefix_type);
}

std::string PageFormatter::TodayCalendarText() { return kalvoro::TodayCalendarText(data_.GetStore(), settings_.today()); }

}  // namespace kalvoro

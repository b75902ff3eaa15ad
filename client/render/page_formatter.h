// PageFormatter: turns an article of the store into an HTML page, or into the
// shorter page of the lexicon export. One object serves one page or one export
// loop; all state of a rendering lives in a RenderState.
#pragma once

#include <string>
#include <string_view>

#include "render/page_context.h"
#include "render/render_settings.h"

namespace kalvoro {

class ProgramFolder;

class PageFormatter {
 public:
  // `context`: where this output finds its pictures and how it names them.
  PageFormatter(ProgramFolder& data, RenderSettings settings, PageContext context);

  // The whole page of the article with this title, for the viewer and the HTML
  // export; a part from "#s" on is ignored for the lookup. A missing article
  // gives a page with an empty body. Throws Error when the rendering fails.
  std::string BuildPage(std::string_view title);
  // The page for the lexicon export: short templates, lexicon links, no pictures.
  std::string BuildVqPage(std::string_view title);

  // Renders wiki markup of any number of lines.
  std::string RenderText(std::string_view text, bool lexicon);

  // Navigation block of a date (1), century (2) or year (3) article; empty
  // for other kinds and for titles of the wrong form.
  std::string PrefixBlock(std::string_view title, int prefix_type) const;

  // Wiki markup of today's calendar: today's old-style day and its article.
  std::string TodayCalendarText();

  ProgramFolder& Data() { return data_; }
  const RenderSettings& Settings() const { return settings_; }
  const PageContext& Context() const { return context_; }

 private:
  std::string Build(std::string_view title, bool lexicon);
  std::string RenderBody(std::string_view text, bool lexicon, bool expandCalendar);

  ProgramFolder& data_;
  RenderSettings settings_;
  PageContext context_;
};

}  // namespace kalvoro

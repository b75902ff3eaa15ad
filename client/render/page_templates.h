// The six fixed page templates: the viewer page (header, menu, end) and the
// lexicon page (header, menu, end). Menus are wiki markup.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kalvoro {

using TemplateLines = std::span<const std::string_view>;

TemplateLines StrHeader();
TemplateLines StrMenu();
TemplateLines StrEnd();
TemplateLines StrHeaderVQ();
TemplateLines StrMenuVQ();
TemplateLines StrEndVQ();

// Every line followed by CR LF.
std::string JoinTemplate(TemplateLines lines);

}  // namespace kalvoro

// The welcome page: what the article view shows while the reader has no
// encyclopedia yet. It tells what the program is and offers the ways to get
// an encyclopedia, each a link whose address names the action.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// The addresses of the page's actions.
inline constexpr std::string_view kWelcomeDownload = "welcome:download";
inline constexpr std::string_view kWelcomeOpenFolder = "welcome:folder";
inline constexpr std::string_view kWelcomeSample = "welcome:sample";

// The page's file name in the page cache.
inline constexpr std::string_view kWelcomePageFile = "welcome.html";

// The page (cp1251, in the article pages' style: "../style.css", the logo).
// `folder` (UTF-8) is where the encyclopedia will be kept; the sample is
// offered only when the package holds it.
std::string WelcomePageText(std::string_view folder, bool sample_offered);

}  // namespace kalvoro

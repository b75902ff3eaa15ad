/*
 * Follows a title through its redirects, reading one article after another from the store.
 */
#include "render/redirects.h"

#include "render/links.h"

namespace kalvoro {

std::optional<Article> ArticleLedTo(Store& store, std::string_view title) {
  std::optional<Article> article = store.FindByTitle(title, WithText::kNo);
  for (int hop = 0; article && article->redirect; ++hop) {
    // Titles are looked up without text, so the redirect is loaded again by ID to read its link.
    const std::optional<Article> redirect = hop < kRedirectHops ? store.ById(article->id) : std::nullopt;
    const std::optional<std::string> target = redirect ? FirstLinkTarget(redirect->text) : std::nullopt;
    if (!target) return std::nullopt;
    article = store.FindByTitle(*target, WithText::kNo);
  }
  return article;
}

}  // namespace kalvoro

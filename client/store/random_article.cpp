#include "store/random_article.h"

namespace kalvoro {

namespace {

bool IsOrdinary(const Article& article) { return !article.redirect && article.prefix_type == 0; }

}  // namespace

std::optional<Article> RandomArticle(Store& store, const UniformDraw& draw) {
  const int64_t first = store.FirstArticleId();
  const int64_t last = store.LastArticleId();
  // An empty store answers 0 for both: its one draw finds nothing, and the
  // count below is 0.
  const auto span = static_cast<uint64_t>(last - first) + 1;
  for (int i = 0; i < kRandomArticleDraws; ++i) {
    const int64_t id = first + static_cast<int64_t>(draw(span));
    if (std::optional<Article> article = store.ById(id, WithText::kNo); article && IsOrdinary(*article)) return article;
  }
  const int count = store.CountOrdinaryArticles();
  if (count == 0) return std::nullopt;
  return store.OrdinaryArticleAt(static_cast<int64_t>(draw(static_cast<uint64_t>(count))));
}

}  // namespace kalvoro

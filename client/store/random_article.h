// A uniformly chosen ordinary article (neither a redirect nor a special page)
// without reading the word list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "store/store.h"

namespace kalvoro {

// A uniform whole number in [0, bound); bound > 0.
using UniformDraw = std::function<uint64_t(uint64_t bound)>;

// Draws IDs uniformly between the lowest and the highest article ID and takes
// the first that names an ordinary article: every ID is equally likely in each
// draw, so every ordinary article is equally likely to be the one taken. Each
// draw is one lookup by key. Where ordinary articles are too sparse among the
// IDs for that, a uniform position among them is read by counting instead,
// which is uniform as well. Nothing when the store holds no ordinary article.
// The article comes without its text.
std::optional<Article> RandomArticle(Store& store, const UniformDraw& draw);

// How many IDs are drawn before counting; one lookup costs microseconds.
inline constexpr int kRandomArticleDraws = 256;

}  // namespace kalvoro

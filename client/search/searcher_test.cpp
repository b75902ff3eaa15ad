// A query stopped anywhere by the next one leaves the searcher's connection as
// it found it.
#include "search/searcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "search/search_fixture.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro::search {
namespace {

using namespace literals;

TEST(SearcherTest, QueriesInterruptedAnywhereLeaveTheNextOneAnswered) {
  SearchFixture fixture;
  constexpr int kArticles = 400;
  for (int id = 1; id <= kArticles; ++id)
    fixture.Put(id, Cp("КОЛОКОЛ "_cp) + std::to_string(id), Cp("Колокол звонит, колокола звонят. Слово "_cp) + std::to_string(id));
  Searcher& searcher = fixture.Search();
  // How long a query takes here: the interrupts fall anywhere inside one.
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(searcher.Find("колокол", 50).total, kArticles);
  const auto query = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
  std::mt19937 random(31);
  std::uniform_int_distribution<int64_t> point(0, query.count());
  int interrupted = 0;
  for (int burst = 0; burst < 100; ++burst) {
    std::thread next_key([&searcher, wait = std::chrono::microseconds(point(random))] {
      std::this_thread::sleep_for(wait);
      searcher.Interrupt();
    });
    try {
      searcher.Find("колокол", 50);
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), Cp("запрос прерван"_cp));
      ++interrupted;
    }
    next_key.join();
  }
  EXPECT_GT(interrupted, 0);
  const SearchResult answered = searcher.Find("колокол", 50);
  EXPECT_EQ(answered.total, kArticles);
  EXPECT_TRUE(answered.error.empty());
}

}  // namespace
}  // namespace kalvoro::search

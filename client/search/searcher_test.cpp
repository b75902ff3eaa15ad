// A query stopped anywhere by the next one leaves the searcher's connection as
// it found it.
#include "search/searcher.h"

#include <gtest/gtest.h>

#include <atomic>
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
  ASSERT_EQ(searcher.Find("колокол", 50).total, kArticles);  // what the first query reads is kept
  // How long a query takes here: the next key falls anywhere inside one, or
  // just after it.
  const auto begin = std::chrono::steady_clock::now();
  searcher.Find("колокол", 50);
  const auto query = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
  // The next key: a thread that waits for each query to start and
  // interrupts it at the moment drawn for it.
  std::mt19937 random(31);
  std::uniform_int_distribution<int64_t> point(0, query.count());
  using Clock = std::chrono::steady_clock;
  std::atomic<int64_t> started{-1};  // the number of the query under way
  std::atomic<Clock::rep> interrupt_at{0};
  std::atomic<bool> typing{true};
  std::thread keys([&] {
    for (int64_t served = -1; typing;) {
      if (started == served) {
        std::this_thread::yield();
        continue;
      }
      served = started;
      while (typing && Clock::now().time_since_epoch().count() < interrupt_at) std::this_thread::yield();
      searcher.Interrupt();
    }
  });
  int interrupted = 0;
  for (int64_t number = 0; number < 200; ++number) {
    interrupt_at = (Clock::now() + std::chrono::microseconds(point(random))).time_since_epoch().count();
    started = number;
    try {
      searcher.Find("колокол", 50);
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), Cp("запрос прерван"_cp));
      ++interrupted;
    }
  }
  typing = false;
  keys.join();
  EXPECT_GT(interrupted, 0);
  const SearchResult answered = searcher.Find("колокол", 50);
  EXPECT_EQ(answered.total, kArticles);
  EXPECT_TRUE(answered.error.empty());
}

}  // namespace
}  // namespace kalvoro::search

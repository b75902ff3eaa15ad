/*
 * Checks the link counts kept in the article database against maps worked out by hand and against
 * a second count made from the articles alone. The tests write articles through the store in
 * transactions, with Follow called before Build so that writes made before, during and after a
 * build are accounted for. Counts reads the totals back as a map from title to number. Recounted
 * builds the counts again in a copy of the database, so its equality with the live map shows that
 * step-by-step upkeep and a full build agree.
 */
#include "store/link_counts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "store/database.h"
#include "store/program_folder.h"
#include "store/sql_access.h"
#include "store/store.h"
#include "store/store_test_util.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;
using testing::Cp;

// Reads "[target]" marks: a stand-in for the markup's links.
class BracketLinks : public LinkReader {
 public:
  // Takes the text from each '[' to the next ']' and collects it in a set, so a title linked twice
  // counts once; the page's own title is left out. For title "A" and markup "[B] [C] [B] [A]" the
  // result is B and C. A '[' that is never closed ends the scan.
  std::vector<std::string> LinkedTitles(std::string_view title, std::string_view markup) const override {
    std::set<std::string> titles;
    for (size_t open = markup.find('['); open != std::string_view::npos; open = markup.find('[', open + 1)) {
      const size_t close = markup.find(']', open);
      if (close == std::string_view::npos) break;
      const std::string target(markup.substr(open + 1, close - open - 1));
      if (target != title) titles.insert(target);
    }
    return {titles.begin(), titles.end()};
  }
};

// The version repeats the ID, so rewriting a page under the same ID also keeps its version; only
// the title, text or redirect flag can differ.
Article Page(int64_t id, std::string title, std::string text, bool redirect = false) {
  Article article;
  article.id = id;
  article.version = id;
  article.redirect = redirect;
  article.title = std::move(title);
  article.prefix_type = 0;
  article.text = std::move(text);
  return article;
}

// A template because the tests pass the store while Recounted passes a plain Database. Comparing
// the whole map also checks that a title whose last link is gone is no longer reported, not even
// with 0.
template <typename Connection>
std::map<std::string, int64_t> Counts(Connection& database) {
  std::map<std::string, int64_t> counts;
  LinkCounts::ForEach(database, [&](LinkCount&& count) { counts[count.title] = count.links; });
  return counts;
}

class LinkCountsTest : public ::testing::Test {
 protected:
  LinkCountsTest() : folder_(testing::MakeProgramFolder()), data_(folder_, reporter_) {}

  void Write(const std::vector<Article>& articles) {
    WriteTransaction transaction(data_.GetStore());
    for (const Article& article : articles) data_.GetStore().Upsert(article);
    transaction.Commit();
  }
  void Delete(int64_t id) {
    WriteTransaction transaction(data_.GetStore());
    data_.GetStore().DeleteArticle(id);
    transaction.Commit();
  }
  // The counts a build of a fresh copy of the file makes from the articles alone.
  std::map<std::string, int64_t> Recounted() {
    const std::string copy = testing::NewTestFolder("recount") + "kalvoro.db";
    fs::copy_file(data_.DatabaseFile(), copy);
    // In write-ahead mode the latest commits may still be in the "-wal" file alone. It has to lie
    // beside the copy under the matching name, or the recount could miss them.
    if (fs::exists(data_.DatabaseFile() + "-wal")) fs::copy_file(data_.DatabaseFile() + "-wal", copy + "-wal");
    Database database = Database::Open(copy);
    // Without the drop, the copied counts could carry over and the comparison would prove nothing.
    SqlAccess::Exec(database, "DROP TABLE link_counts; DROP TABLE link_counts_build");
    LinkCounts::Follow(database, links_);
    LinkCounts::Build(database, links_, [](int64_t, int64_t) { return true; });
    return Counts(database);
  }

  BracketLinks links_;
  testing::FailingReporter reporter_;
  std::string folder_;
  // Built from folder_ and reporter_, so it must be declared after them; being last it is also
  // destroyed first, while the reporter and links_ still exist.
  ProgramFolder data_;
};

TEST_F(LinkCountsTest, FollowEveryWriteOfAnArticle) {
  LinkCounts::Follow(data_.GetStore(), links_);
  ASSERT_TRUE(LinkCounts::Build(data_.GetStore(), links_, [](int64_t, int64_t) { return true; }));
  // A gives one link each to B and C, B gives one to C, and the redirect R gives none: B 1, C 2.
  Write({Page(1, "A", "[B] [C] [B] [A]"), Page(2, "B", "[C]"), Page(3, "C", "-"),
         Page(4, "R", "[B]", /*redirect=*/true)});
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{{"B", 1}, {"C", 2}}));
  Write({Page(1, "A", "[C] [D]")});  // changed: B loses a link, D gains one
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{{"C", 2}, {"D", 1}}));
  Write({Page(2, "B", "[C]", /*redirect=*/true)});  // now a redirect: links nowhere
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{{"C", 1}, {"D", 1}}));
  // A was the last page with links that count: B and R are redirects and C has no marks, so the
  // map becomes empty.
  Delete(1);
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{}));
  EXPECT_EQ(Counts(data_.GetStore()), Recounted());
}

TEST_F(LinkCountsTest, ABuildStoppedGoesOnWhereItStopped) {
  Write({Page(1, "A", "[X]"), Page(2, "B", "[X] [Y]"), Page(3, "C", "[Y]"), Page(4, "D", "[X]"), Page(5, "E", "[Z]")});
  LinkCounts::Follow(data_.GetStore(), links_);
  EXPECT_FALSE(LinkCounts::IsComplete(data_.GetStore()));
  std::vector<int64_t> done;
  // With batches of two, the callback first runs after pages 1 and 2; its false stops the build
  // there, and Build itself then returns false.
  EXPECT_FALSE(LinkCounts::Build(data_.GetStore(), links_, [&](int64_t counted, int64_t total) {
    done.push_back(counted);
    EXPECT_EQ(total, 5);
    return false;
  }, /*batch_articles=*/2));
  EXPECT_EQ(done, std::vector<int64_t>{2});
  // Below the build's position the writes are counted, above it they wait.
  Write({Page(1, "A", "[Y]"), Page(4, "D", "[Y]")});
  // Pages 1 and 2 had given X 2 and Y 1. Rewriting A moves one link from X to Y, making X 1 and Y
  // 2, while D on page 4 adds nothing yet.
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{{"X", 1}, {"Y", 2}}));
  EXPECT_TRUE(LinkCounts::Build(data_.GetStore(), links_, [](int64_t, int64_t) { return true; }, 2));
  EXPECT_TRUE(LinkCounts::IsComplete(data_.GetStore()));
  // The resumed build adds pages 3 to 5: C and the rewritten D bring Y from 2 to 4, and E brings Z
  // to 1. Counting pages 1 and 2 again would show as larger numbers.
  EXPECT_EQ(Counts(data_.GetStore()), (std::map<std::string, int64_t>{{"X", 1}, {"Y", 4}, {"Z", 1}}));
  EXPECT_EQ(Counts(data_.GetStore()), Recounted());
  Write({Page(9, "F", "[Z]")});  // after the build every new article counts at once
  // F raises Z to 2, so the limit of two leaves out X with 1.
  EXPECT_EQ(LinkCounts::MostLinked(data_.GetStore(), 2),
            (std::vector<LinkCount>{{"Y", 4}, {"Z", 2}}));
}

}  // namespace
}  // namespace kalvoro

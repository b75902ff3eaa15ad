/*
 * Answers questions about articles and pictures with SQL over one connection and returns copies,
 * so no result depends on an open statement. Lookups and counts take a cached statement from
 * Prepared, bind it, step it and convert its texts from UTF-8 to cp1251, while ResetOnExit ends
 * the read on return or exception. The readers of whole title lists prepare a statement of their
 * own, which is finalized with the call.
 */
#include "store/store.h"

#include <unordered_map>

#include "text/cp1251.h"
#include "store/database.h"
#include "store/journal_tables.h"
#include "store/statement.h"

namespace kalvoro {

namespace {

// ReadArticle reads these by position, 0 for the ID to 7 for the author, so the two must change
// together. The text, when asked for, follows as column 8.
constexpr std::string_view kArticleColumns =
    "a.id, a.ver, a.redirect, a.title, a.time, a.status, a.prefix_type, a.author";

// The SELECT of articles (with their texts when asked) under a condition and
// an order over the table "a".
std::string ArticleSql(WithText with_text, std::string_view rest) {
  std::string sql = "SELECT " + std::string(kArticleColumns);
  // The LEFT JOIN keeps an article that has no row in article_texts; its text then reads as empty.
  if (with_text == WithText::kYes)
    sql += ", t.text FROM articles a LEFT JOIN article_texts t ON t.id = a.id ";
  else
    sql += " FROM articles a ";
  return sql + std::string(rest);
}

// The lossy conversion is used only when the strict one refuses the text, so a character outside
// cp1251 does not make the whole record unreadable.
std::string TextAt(const Statement& statement, int column) {
  const std::string_view stored = statement.ColumnText(column);
  std::string text;
  if (!Utf8ToCp1251(stored, text)) text = Utf8ToCp1251Lossy(stored);
  return text;
}

// Needs a statement standing on a row and built by ArticleSql with the same `with_text`; otherwise
// column 8 does not exist.
Article ReadArticle(const Statement& row, WithText with_text) {
  Article article;
  article.id = row.ColumnInteger(0);
  article.version = row.ColumnInteger(1);
  article.redirect = row.ColumnText(2) == "1";
  article.title = TextAt(row, 3);
  article.time = TextAt(row, 4);
  article.status = TextAt(row, 5);
  // ColumnInteger would read a null as 0, which means an ordinary article, so a null is left as
  // none.
  if (!row.ColumnIsNull(6)) article.prefix_type = row.ColumnInteger(6);
  article.author = TextAt(row, 7);
  if (with_text == WithText::kYes) article.text = TextAt(row, 8);
  return article;
}

// Neither a redirect nor a special page (date, century, year).
constexpr std::string_view kOrdinary = "a.redirect = '0' AND a.prefix_type = 0";

// ReadPicture depends on this column order. The trailing space lets callers append their WHERE
// directly.
constexpr std::string_view kPictureSelect = "SELECT id, folder, title, keywords, time, loaded FROM pictures ";

Picture ReadPicture(const Statement& row) {
  Picture picture;
  picture.id = row.ColumnInteger(0);
  picture.folder = TextAt(row, 1);
  picture.title = TextAt(row, 2);
  picture.keywords = TextAt(row, 3);
  picture.time = TextAt(row, 4);
  // Keeps three states apart: null is none, 0 is false, any other number is true.
  if (!row.ColumnIsNull(5)) picture.loaded = row.ColumnInteger(5) != 0;
  return picture;
}

// Resets a cached statement when the scope ends, so that no read stays open.
class ResetOnExit {
 public:
  explicit ResetOnExit(Statement& statement) : statement_(statement) {}
  ~ResetOnExit() { statement_.Reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Statement& statement_;
};

// "ROME#s2" gives "ROME"; without an anchor find returns npos and the whole title stays. Cut the
// anchor before upper-casing, since "#S" would no longer match.
std::string_view WithoutAnchor(std::string_view title) { return title.substr(0, title.find("#s")); }

// For aggregate queries without GROUP BY, which give one row even over an empty table. The caller
// binds the parameters first; they are cleared on the way out, after the value has been read.
int64_t CountOf(Statement& statement) {
  ResetOnExit reset(statement);
  statement.Step();
  return statement.ColumnInteger(0);
}

// The one value of a max() query bound to `id`; none when no row matched.
std::optional<int64_t> MaxBelow(Statement& statement, int64_t id) {
  ResetOnExit reset(statement);
  statement.BindInteger(1, id);
  statement.Step();
  // max() over no rows still gives a row, holding null, so the null and not the result of Step
  // tells that nothing was found. With IDs 3 and 7, a bound of 7 gives 3 and a bound of 3 gives
  // none.
  if (statement.ColumnIsNull(0)) return std::nullopt;
  return statement.ColumnInteger(0);
}

}  // namespace

struct Store::Statements {
  // Keyed by the SQL text. Elements of an unordered_map do not move when it grows, so references
  // handed out by Prepared stay valid while other statements are added.
  std::unordered_map<std::string, Statement, std::hash<std::string>, std::equal_to<>> cache;
};

Store::Store(const std::string& path, FlushFailureReporter& reporter)
    : database_(std::make_unique<Database>(Database::Open(path))),
      reporter_(reporter),
      statements_(std::make_unique<Statements>()) {
  AddJournalTables(*database_);
}

Store::~Store() {
  statements_.reset();  // statements go before their connection
}

bool Store::InTransaction() const { return database_->InTransaction(); }

// Each distinct text is prepared once, so values belong in bound parameters: written into the
// text, each would add another cache entry. Callers with the same text share one statement, and
// one must finish with it before the next begins. If preparing throws, nothing is cached.
Statement& Store::Prepared(std::string_view sql) {
  auto it = statements_->cache.find(std::string(sql));
  if (it == statements_->cache.end())
    it = statements_->cache.emplace(std::string(sql), Statement(*database_, sql)).first;
  return it->second;
}

std::optional<Article> Store::OneArticle(std::string_view condition, WithText with_text,
                                         const std::function<void(Statement&)>& bind) {
  Statement& query = Prepared(ArticleSql(with_text, condition));
  // The guard stands before the binding and the step, so an exception from either also leaves the
  // statement reset.
  ResetOnExit reset(query);
  bind(query);
  if (!query.Step()) return std::nullopt;
  return ReadArticle(query, with_text);
}

std::optional<Article> Store::FindByTitle(std::string_view title, WithText with_text) {
  // The comparison in SQL is exact and stored titles are upper-case, so the title is brought to
  // the same form first.
  const std::string upper = Cp1251ToUtf8(UpperCase(WithoutAnchor(title)));
  return OneArticle("WHERE a.title = ? ORDER BY a.id LIMIT 1", with_text,
                    [&](Statement& query) { query.BindText(1, upper); });
}

std::optional<int64_t> Store::IdOfTitle(std::string_view title) {
  Statement& query = Prepared("SELECT id FROM articles WHERE title = ? ORDER BY id LIMIT 1");
  ResetOnExit reset(query);
  query.BindText(1, Cp1251ToUtf8(UpperCase(WithoutAnchor(title))));
  if (!query.Step()) return std::nullopt;
  return query.ColumnInteger(0);
}

bool Store::TitleExists(std::string_view upper_title) {
  Statement& query = Prepared("SELECT 1 FROM articles WHERE title = ? LIMIT 1");
  ResetOnExit reset(query);
  query.BindText(1, Cp1251ToUtf8(WithoutAnchor(upper_title)));
  return query.Step();
}

std::optional<Article> Store::ById(int64_t id, WithText with_text) {
  return OneArticle("WHERE a.id = ?", with_text, [&](Statement& query) { query.BindInteger(1, id); });
}

std::vector<Article> Store::ArticlesFromId(int64_t first_id, int limit, WithText with_text) {
  Statement& query = Prepared(ArticleSql(with_text, "WHERE a.id >= ? ORDER BY a.id LIMIT ?"));
  ResetOnExit reset(query);
  query.BindInteger(1, first_id);
  // SQLite takes a negative LIMIT as no limit at all.
  query.BindInteger(2, limit);
  std::vector<Article> articles;
  while (query.Step()) articles.push_back(ReadArticle(query, with_text));
  return articles;
}

std::vector<Article> Store::ArticlesFromVersion(int64_t version, int64_t id, int limit, WithText with_text) {
  // The pair is compared as a whole: from (5, 10) come the articles of version 5 with ID 10 or
  // more, then those of higher versions. To continue after a batch, pass the last article's
  // version and its ID plus one.
  Statement& query = Prepared(ArticleSql(with_text, "WHERE (a.ver, a.id) >= (?, ?) ORDER BY a.ver, a.id LIMIT ?"));
  ResetOnExit reset(query);
  query.BindInteger(1, version);
  query.BindInteger(2, id);
  query.BindInteger(3, limit);
  std::vector<Article> articles;
  while (query.Step()) articles.push_back(ReadArticle(query, with_text));
  return articles;
}

namespace {

// Expects the title in column 0 and the redirect flag in column 1. Both lists grow together, so
// one index serves both.
WordList ReadTitles(Statement& query) {
  WordList list;
  while (query.Step()) {
    list.titles.push_back(TextAt(query, 0));
    list.redirects.push_back(query.ColumnText(1) == "1");
  }
  return list;
}

}  // namespace

std::vector<std::string> Store::AllTitles() { return ReadAllTitles().titles; }

WordList Store::ReadAllTitles() {
  Statement query(*database_, "SELECT title, redirect FROM articles ORDER BY title_key, id");
  return ReadTitles(query);
}

WordList Store::ReadWordList(WordOrder order) {
  // The condition also drops records whose prefix_type is null, since a comparison with null is
  // not true; ReadAllTitles keeps them. The ID settles the order of equal times or titles.
  Statement query(*database_, order == WordOrder::kByTimeDesc
                                           ? "SELECT title, redirect FROM articles WHERE prefix_type = 0 "
                                             "ORDER BY time DESC, id DESC"
                                           : "SELECT title, redirect FROM articles WHERE prefix_type = 0 "
                                             "ORDER BY title_key, id");
  return ReadTitles(query);
}

std::string Store::LastEditTime() {
  // Times are compared as text, which matches the order in time because the year comes first and
  // the parts have fixed widths.
  Statement& query = Prepared("SELECT time FROM articles ORDER BY time DESC, id DESC LIMIT 1");
  ResetOnExit reset(query);
  return query.Step() ? TextAt(query, 0) : "0";
}

int64_t Store::LastVersion() {
  Statement& query = Prepared("SELECT ver FROM articles ORDER BY ver DESC, id DESC LIMIT 1");
  ResetOnExit reset(query);
  return query.Step() ? query.ColumnInteger(0) : 0;
}

int64_t Store::LastArticleId() { return CountOf(Prepared("SELECT max(id) FROM articles")); }

int64_t Store::FirstArticleId() { return CountOf(Prepared("SELECT min(id) FROM articles")); }

int Store::CountArticles() {
  // Special pages are included here, unlike in CountOrdinaryArticles.
  return static_cast<int>(CountOf(Prepared("SELECT count(*) FROM articles WHERE redirect = '0'")));
}

int Store::CountRecords() { return static_cast<int>(CountOf(Prepared("SELECT count(*) FROM articles"))); }

int Store::CountWordList() {
  return static_cast<int>(CountOf(Prepared("SELECT count(*) FROM articles WHERE prefix_type = 0")));
}

int Store::CountArticlesFromVersion(int64_t version) {
  Statement& query = Prepared("SELECT count(*) FROM articles WHERE ver >= ?");
  query.BindInteger(1, version);
  return static_cast<int>(CountOf(query));
}

int Store::CountArticlesBelow(int64_t id) {
  Statement& query = Prepared("SELECT count(*) FROM articles WHERE id < ?");
  query.BindInteger(1, id);
  return static_cast<int>(CountOf(query));
}

int Store::CountArticlesBetween(int64_t first, int64_t end) {
  // The range is half open: 10 and 20 count IDs 10 to 19, and equal bounds count nothing, so
  // adjoining ranges do not overlap.
  Statement& query = Prepared("SELECT count(*) FROM articles WHERE id >= ? AND id < ?");
  query.BindInteger(1, first);
  query.BindInteger(2, end);
  return static_cast<int>(CountOf(query));
}

int Store::CountOrdinaryArticles() {
  // The alias "a" is required, because kOrdinary names its columns through it.
  return static_cast<int>(CountOf(Prepared("SELECT count(*) FROM articles a WHERE " + std::string(kOrdinary))));
}

std::optional<Article> Store::OrdinaryArticleAt(int64_t index) {
  // Valid indexes run from 0 to CountOrdinaryArticles() - 1; one past the end finds no row and
  // gives none. SQLite steps over the skipped rows, so a higher index costs more.
  return OneArticle("WHERE " + std::string(kOrdinary) + " ORDER BY a.id LIMIT 1 OFFSET ?", WithText::kNo,
                    [&](Statement& query) { query.BindInteger(1, index); });
}

std::optional<int64_t> Store::ArticleIdBefore(int64_t id) {
  return MaxBelow(Prepared("SELECT max(id) FROM articles WHERE id < ?"), id);
}

std::optional<int64_t> Store::PictureIdBefore(int64_t id) {
  return MaxBelow(Prepared("SELECT max(id) FROM pictures WHERE id < ?"), id);
}

std::optional<Picture> Store::PictureById(int64_t id) {
  Statement& query = Prepared(std::string(kPictureSelect) + "WHERE id = ?");
  ResetOnExit reset(query);
  query.BindInteger(1, id);
  if (!query.Step()) return std::nullopt;
  return ReadPicture(query);
}

std::vector<Picture> Store::PicturesFromId(int64_t first_id, int limit) {
  Statement& query = Prepared(std::string(kPictureSelect) + "WHERE id >= ? ORDER BY id LIMIT ?");
  ResetOnExit reset(query);
  query.BindInteger(1, first_id);
  query.BindInteger(2, limit);
  std::vector<Picture> pictures;
  while (query.Step()) pictures.push_back(ReadPicture(query));
  return pictures;
}

int64_t Store::LastPictureId(bool only_loaded) {
  // With `only_loaded`, pictures whose download failed (0) and those with no outcome yet (null)
  // are both passed over.
  Statement& query = Prepared(only_loaded ? "SELECT max(id) FROM pictures WHERE loaded = 1"
                                          : "SELECT max(id) FROM pictures");
  return CountOf(query);  // max() of no rows is null, read as 0
}

int Store::CountPictures() { return static_cast<int>(CountOf(Prepared("SELECT count(*) FROM pictures"))); }

int Store::CountPicturesFrom(int64_t first_id) {
  // The picture with `first_id` itself is counted here and left out by CountPicturesBelow, so for
  // one ID the two counts do not overlap.
  Statement& query = Prepared("SELECT count(*) FROM pictures WHERE id >= ?");
  query.BindInteger(1, first_id);
  return static_cast<int>(CountOf(query));
}

int Store::CountPicturesBelow(int64_t id) {
  Statement& query = Prepared("SELECT count(*) FROM pictures WHERE id < ?");
  query.BindInteger(1, id);
  return static_cast<int>(CountOf(query));
}

}  // namespace kalvoro

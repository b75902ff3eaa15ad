/*
 * Checks the names made from titles and the link addresses made from names. The name tests go from
 * exact results, through names of dots and the length limit, to a sweep over awkward titles that
 * looks for collisions. The link tests cover the bytes a browser would read differently.
 */
#include "text/title_file_name.h"

#include <gtest/gtest.h>

#include <set>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/test_titles.h"

namespace kalvoro {
namespace {

using namespace literals;

TEST(TitleFileName, KeepsTheTitleWhereANameCanHoldIt) {
  struct Case {
    std::string title;
    std::string name;
  };
  // The extension joins before the test for "." and "..", so the title "." gives "..html" with
  // nothing escaped.
  const Case cases[] = {
      {std::string("ПРИМЕР"_cp), "ПРИМЕР.html"},
      {std::string("ДРУГАЯ СТАТЬЯ"_cp), "ДРУГАЯ СТАТЬЯ.html"},
      {"C++", "C++.html"},
      {"INPUT# STATEMENT", "INPUT# STATEMENT.html"},
      {std::string("ЧТО НОВОГО В 2.6?"_cp), "ЧТО НОВОГО В 2.6?.html"},
      {"\\A:B*", "\\A:B*.html"},
      {"AC/DC", "AC%2FDC.html"},
      {"/../ETC", "%2F..%2FETC.html"},
      {std::string("ДОЛЯ (В %)"_cp), "ДОЛЯ (В %25).html"},
      {"AC%2FDC", "AC%252FDC.html"},
      {std::string("A\0B", 3), "A%00B.html"},
      {".", "..html"},
      {"..", "...html"},
      {"", ".html"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleFileName(c.title, ".html"), c.name) << Cp1251ToUtf8(c.title);
}

TEST(TitleFileName, AWholeNameOfDotsIsEscaped) {
  EXPECT_EQ(TitleFileName(".", ""), "%2E");
  // Escaping the first dot is enough: "%2E." no longer names the parent folder.
  EXPECT_EQ(TitleFileName("..", ""), "%2E.");
  EXPECT_EQ(TitleFileName("...", ""), "...");
  EXPECT_EQ(TitleFileName("", "."), "%2E");
  // With nothing to keep, the name is just the mark and the hash.
  EXPECT_NE(TitleFileName("", ""), "");
}

TEST(TitleFileName, LongNamesAreCutAndKeptApartByAHash) {
  // Я takes two bytes in UTF-8, so the name would need 605. The mark, 16 hash digits and ".html"
  // take 23 of the 255, which leaves 232 bytes, or 116 letters.
  const std::string longTitle(300, "Я"_cp[0]);
  const std::string name = TitleFileName(longTitle, ".html");
  EXPECT_LE(name.size(), kMaxFileNameBytes);
  EXPECT_TRUE(name.starts_with("ЯЯЯЯ"));
  EXPECT_TRUE(name.ends_with(".html"));
  std::string checked;
  EXPECT_TRUE(Utf8ToCp1251(name, checked)) << "a letter was cut in two";
  // These titles differ only beyond the cut, so the hash alone tells them apart.
  EXPECT_NE(TitleFileName(longTitle + "1", ".html"), TitleFileName(longTitle + "2", ".html"));
  // A name that just fits is not cut; one byte more is.
  const std::string fits(kMaxFileNameBytes - 5, 'A');
  EXPECT_EQ(TitleFileName(fits, ".html"), fits + ".html");
  EXPECT_LE(TitleFileName(fits + "A", ".html").size(), kMaxFileNameBytes);
  // The cut never splits an escape.
  const std::string slashes(200, '/');
  // The 232 bytes left for the stem would end just after a "%", since 77 escapes fill 231; the cut
  // steps back to 231.
  const std::string cut = TitleFileName(slashes, ".html");
  EXPECT_LE(cut.size(), kMaxFileNameBytes);
  EXPECT_TRUE(cut.starts_with("%2F%2F"));
  EXPECT_EQ(cut.find("%2F%~") + 3, cut.find("%~"));
}

TEST(TitleFileName, DifferentTitlesNeverShareAName) {
  std::vector<std::string> titles = HardTitles();
  // Some of these look like the escaped form of another title or hold the shortening mark. "%2E"
  // must become "%252E" to stay apart from the escaped ".".
  for (const char* extra : {"A/B", "A%2FB", "A%252FB", "A%B", "%2E", "%2E.", "", "A%~0", "A\\B"})
    titles.emplace_back(extra);
  // The explicit length keeps the NUL, where a plain C string would end.
  titles.emplace_back(std::string("A\0B", 3));
  titles.emplace_back(std::string(400, 'A'));
  titles.emplace_back(std::string(401, 'A'));
  std::set<std::string> names;
  for (const std::string& title : titles) {
    for (const char* extension : {".html", ""}) {
      const std::string name = TitleFileName(title, extension);
      EXPECT_FALSE(name.empty());
      EXPECT_NE(name, ".");
      EXPECT_NE(name, "..");
      EXPECT_EQ(name.find('/'), std::string::npos) << name;
      EXPECT_EQ(name.find('\0'), std::string::npos) << name;
      EXPECT_LE(name.size(), kMaxFileNameBytes);
      // The extension is part of the key because names need to differ only among titles with the
      // same extension.
      EXPECT_TRUE(names.insert(name + "|" + extension).second) << name;
    }
  }
}

TEST(LinkAddress, EncodesWhatABrowserWouldReadOtherwise) {
  EXPECT_EQ(LinkAddress("ПРИМЕР.html"_cp), "ПРИМЕР.html"_cp);
  EXPECT_EQ(LinkAddress("C++.html"), "C++.html");
  // The browser decodes once, so the "%" of an escape in the file name must itself be encoded.
  EXPECT_EQ(LinkAddress("AC%2FDC.html"), "AC%252FDC.html");
  EXPECT_EQ(LinkAddress("INPUT# STATEMENT.html"), "INPUT%23 STATEMENT.html");
  EXPECT_EQ(LinkAddress(" A B "), "%20A B%20");
  EXPECT_EQ(LinkAddress("2.6?.html"), "2.6%3F.html");
  EXPECT_EQ(LinkAddress("\"<A&B>'\\C:D\t\x7F"), "%22%3CA%26B%3E%27%5CC%3AD%09%7F");
}

}  // namespace
}  // namespace kalvoro

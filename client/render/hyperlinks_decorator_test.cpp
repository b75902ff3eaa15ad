/*
 * Runs a table of lines through DecorateHyperLinks and compares the whole result. The rows cover
 * added schemes, letter case, ports, Cyrillic addresses, where an address ends, text that is no
 * address, and shortening.
 */
#include "render/hyperlinks_decorator.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

struct AddressCase {
  std::string line;
  std::string expected;
};

class DecorateTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DecorateTable, TurnsAddressesIntoLinks) { EXPECT_EQ(DecorateHyperLinks(GetParam().line), GetParam().expected); }

// The fixed part has 19 characters, and 19 + 51 = 70 is the longest address still shown in full.
const std::string kLong70 = "http://example.com/" + std::string(51, 'a');  // 70 characters
const std::string kLong71 = kLong70 + "b";

// A query runs up to the next space, so it takes "#t." with its dot. Without a query the "#" part
// has its own character set, which lacks the dot, and the one after "#frag-1" stays outside the
// link. In the 71-character row, substr(67) is the last four characters.
INSTANTIATE_TEST_SUITE_P(DecorateHyperLinks, DecorateTable, ::testing::Values(
    AddressCase{"see www.site.ru now", "see <a href=\"http://www.site.ru\">http://www.site.ru</a> now"},
    AddressCase{"WWW.Site.RU", "<a href=\"http://WWW.Site.RU\">http://WWW.Site.RU</a>"},
    AddressCase{"HTTP://a.b:8080/x/y.html?q=1&r=2#t. end",
                "<a href=\"HTTP://a.b:8080/x/y.html?q=1&r=2#t.\">HTTP://a.b:8080/x/y.html?q=1&r=2#t.</a> end"},
    AddressCase{"http://a.b/x#frag-1.", "<a href=\"http://a.b/x#frag-1\">http://a.b/x#frag-1</a>."},
    AddressCase{"ftp://files.org/pub", "<a href=\"ftp://files.org/pub\">ftp://files.org/pub</a>"},
    AddressCase{std::string("http://сайт.рф/статья"_cp),
                std::string("<a href=\"http://сайт.рф/статья\">http://сайт.рф/статья</a>"_cp)},
    AddressCase{"<img src=\"http://a.org/p.jpg\">",
                "<img src=\"<a href=\"http://a.org/p.jpg\">http://a.org/p.jpg</a>\">"},
    AddressCase{"http://localhost/", "http://localhost/"},   // a host needs a dot
    AddressCase{"mailto:x@y.z", "mailto:x@y.z"},
    AddressCase{kLong70, "<a href=\"" + kLong70 + "\">" + kLong70 + "</a>"},
    AddressCase{kLong71, "<a href=\"" + kLong71 + "\">" + kLong71.substr(0, 60) + "..." + kLong71.substr(67) +
                             "</a>"}));

}  // namespace
}  // namespace kalvoro

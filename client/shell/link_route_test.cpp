/*
 * Feeds RouteLink one address at a time from a table and checks both the kind and the routed
 * target. Several rows fit more than one form, so the table also fixes which check in RouteLink
 * comes first.
 */
#include "shell/link_route.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

// For kArticle, routed is the title plus any anchor; for the other kinds it is the address
// unchanged.
struct RouteCase {
  const char* target;
  LinkRoute::Kind kind;
  const char* routed;
};

class LinkRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(LinkRouteTest, RoutesByTheFormOfTheAddress) {
  const auto route = RouteLink(GetParam().target);
  EXPECT_EQ(route.kind, GetParam().kind);
  EXPECT_EQ(route.target, GetParam().routed);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LinkRouteTest,
    ::testing::Values(
        RouteCase{"http://example.org/a.html", LinkRoute::kBrowser, "http://example.org/a.html"},
        RouteCase{"www.example.org", LinkRoute::kBrowser, "www.example.org"},
        RouteCase{"http://example.org/p.jpg", LinkRoute::kBrowser, "http://example.org/p.jpg"},
        RouteCase{"/app/Images/abc/a000123.jpg", LinkRoute::kOpenFile, "/app/Images/abc/a000123.jpg"},
        RouteCase{"#a3", LinkRoute::kInPage, "#a3"},
        RouteCase{"X.html#b12", LinkRoute::kInPage, "X.html#b12"},
        RouteCase{"ABC.html", LinkRoute::kArticle, "ABC"},
        RouteCase{"ABC.html#s12", LinkRoute::kArticle, "ABC#s12"},
        RouteCase{"/app/Cache/ABC.html#s2", LinkRoute::kArticle, "ABC#s2"},
        RouteCase{"..\\Cache\\A B.html", LinkRoute::kArticle, "A B"},
        RouteCase{"A.html.html", LinkRoute::kArticle, "A.html"},
        RouteCase{"HTTP://EXAMPLE.ORG/", LinkRoute::kIgnored, "HTTP://EXAMPLE.ORG/"},
        RouteCase{"ftp://example.org/f.html", LinkRoute::kIgnored, "ftp://example.org/f.html"},
        RouteCase{"https://example.org/#x", LinkRoute::kIgnored, "https://example.org/#x"},
        RouteCase{"mailto:a@b.c", LinkRoute::kIgnored, "mailto:a@b.c"},
        RouteCase{"ABC", LinkRoute::kIgnored, "ABC"},
        RouteCase{"AC/DC.html", LinkRoute::kArticle, "AC/DC"},
        RouteCase{"AC/DC.html#s3", LinkRoute::kArticle, "AC/DC#s3"},
        RouteCase{"AC%2FDC.html", LinkRoute::kArticle, "AC%2FDC"},
        RouteCase{"2.6?.html", LinkRoute::kArticle, "2.6?"},
        RouteCase{"INPUT# STATEMENT.html", LinkRoute::kArticle, "INPUT# STATEMENT"},
        RouteCase{"INPUT# STATEMENT.html#a1", LinkRoute::kInPage, "INPUT# STATEMENT.html#a1"},
        RouteCase{"..html", LinkRoute::kArticle, "."},
        RouteCase{"...html", LinkRoute::kArticle, ".."}));

}  // namespace
}  // namespace kalvoro

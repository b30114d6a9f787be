/*
 * Checks how a page's HTML is turned into a title and a list of links, and how addresses are taken
 * apart and resolved. Tables of small pages cover the ordinary rules; large and broken pages then
 * check the caps on links, words, addresses and title, and that the work counted by the reader
 * stays under a limit derived from the input sizes. No network is used: pages are strings built in
 * the tests.
 */
#include "platform/services/WebPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rt;

namespace {
// Joins words and address into one string per link, so a single comparison checks both along with
// the order, and a failure prints readably.
std::vector<std::string> describe(const std::vector<WebPage::Link>& links)
{
    std::vector<std::string> out;
    for (const auto& l : links)
        out.push_back(l.text + " -> " + l.href);
    return out;
}
} // namespace

TEST(WebPageLinks, AreReadInOrderResolvedAgainstThePageAndNamedByTheirWords)
{
    const std::string page = "https://ads.example.com/jisha/wall.html?x=1#top";
    // Links resolve against the page's address: "b.html" replaces "wall.html" and drops the query,
    // "/c" starts at the host, "//cdn.example/d" borrows only the scheme, and "?page=2" keeps the
    // path. Runs of white space in the words become one space, and a link without words is named
    // by its address.
    struct Case {
        std::string html;
        std::vector<std::string> links;
    } cases[] = {
        {"", {}},
        {"<a href=\"https://store.example/a\">Store</a>", {"Store -> https://store.example/a"}},
        {"<A HREF='b.html'>B</A><a href=/c>C</a>", {"B -> https://ads.example.com/jisha/b.html", "C -> https://ads.example.com/c"}},
        {"<a class=\"x\" href = \"//cdn.example/d\" target=_blank>  <b>Bold</b>\n words </a>", {"Bold words -> https://cdn.example/d"}},
        {"<a href=\"?page=2\">next</a>", {"next -> https://ads.example.com/jisha/wall.html?page=2"}},
        {"<a href=\"mailto:hi@example.com\">mail</a>", {"mail -> mailto:hi@example.com"}},
        {"<a href=\"https://x.example/?a=1&amp;b=2\">&lt;x&gt;</a>", {"<x> -> https://x.example/?a=1&b=2"}},
        {"<a href=\"https://x.example/\"></a>", {"https://x.example/ -> https://x.example/"}},
        // Places in the same page, links without an address and look-alike tags are no links.
        {"<a href=\"#top\">top</a><a name=\"n\">n</a><a>no</a><abbr href=\"z\">z</abbr><a data-href=\"q\">q</a>", {}},
        // A quoted ">" does not end the tag; an unclosed link takes no words.
        {"<a title=\"a>b\" href=\"e\">E</a><a href=\"f\">", {"E -> https://ads.example.com/jisha/e", "https://ads.example.com/jisha/f -> https://ads.example.com/jisha/f"}},
        // A link started inside another one ends the first one's words.
        {"<a href=\"g\">G <a href=\"h\">H</a>", {"G -> https://ads.example.com/jisha/g", "H -> https://ads.example.com/jisha/h"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(WebPage::linksOf(c.html, page)), c.links) << c.html;
}

TEST(WebPageLinks, APageCarriesABoundedNumberOfLinksWithBoundedWords)
{
    std::string html;
    for (int i = 0; i < 100; ++i)
        html += "<a href=\"/p" + std::to_string(i) + "\">link</a>";
    html += "<a href=\"/long\">" + std::string(150, 'x') + "寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司" + "</a>";
    EXPECT_EQ(WebPage::linksOf(html, "https://a.example/").size(), WebPage::MAX_LINKS);
    auto words = WebPage::linksOf("<a href=\"/long\">" + std::string(150, 'x') + std::string(30, '\0') + "寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司寿司" + "</a>", "https://a.example/");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_LE(words[0].text.size(), WebPage::MAX_LINK_TEXT);
    // Cut at a character boundary: the text ends in a whole "司".
    EXPECT_EQ(words[0].text.substr(words[0].text.size() - 3), "司");
    // The slash and MAX_HREF letters make an address one byte over the cap even before it is
    // resolved. Such a link is left out whole, as a shortened address would lead somewhere else.
    std::string longHref = "<a href=\"/" + std::string(WebPage::MAX_HREF, 'y') + "\">far</a>";
    EXPECT_TRUE(WebPage::linksOf(longHref, "https://a.example/").empty());
}

TEST(WebPageAddresses, HostsAndSchemesAreReadFromTheAddressItself)
{
    // The host comes back in lower case without user name or port, and a host named in the query
    // does not count. An IPv6 host keeps its brackets. Other schemes and relative paths have no
    // host and are no web address.
    struct Case {
        std::string url, host;
        bool web;
    } cases[] = {
        {"https://Click.AdNet.example/c?id=1", "click.adnet.example", true},
        {"http://user:pw@ads.example.com:8080/x", "ads.example.com", true},
        {"https://evil.example/?to=click.adnet.example", "evil.example", true},
        {"HTTPS://a.example", "a.example", true},
        {"https://[::1]:80/", "[::1]", true},
        {"mailto:click.adnet.example", "", false},
        {"javascript:alert(1)", "", false},
        {"file:///etc/passwd", "", false},
        {"http:no-slashes", "", false},
        {"relative/path", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebPage::hostOf(c.url), c.host) << c.url;
        EXPECT_EQ(WebPage::isWebAddress(c.url), c.web) << c.url;
    }
    // A base without a path gets a slash before the relative name; an empty reference gives the
    // base back.
    EXPECT_EQ(WebPage::resolve("https://a.example", "b"), "https://a.example/b");
    EXPECT_EQ(WebPage::resolve("https://a.example/x/", ""), "https://a.example/x/");
}

namespace {
std::string repeat(const std::string& piece, std::size_t times)
{
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}
} // namespace

// Pages made to cost their reader: whatever they hold, the caps hold, and the reading takes work
// in proportion to the part of the page that is read.
TEST(WebPageHostile, PagesAreReadWithinTheirCaps)
{
    const std::string url = "https://ads.example.com/jisha/wall.html";
    // Placed after the costly part of a page, this title and link show how far the reader got.
    const std::string late = "<title>Late</title><a href=\"/late\">late</a>";
    const std::string lateLink = "late -> https://ads.example.com/late";
    // The link cap on anchors read does not stop the title: after 40000 bare anchors "Late" is
    // still found, but its link is not. With 1000 anchors ahead the late link is read, with 2000
    // it is not. The repeated paragraph is 12 bytes long, so MAX_READ / 12 + 1 of them reach past
    // MAX_READ.
    struct Case {
        const char* what;
        std::string html;
        std::string title;
        std::vector<std::string> links;
    } cases[] = {
        {"a few bare anchors", repeat("<a>", 1000) + late, "Late", {lateLink}},
        // Anchors without an address count towards the anchors read: links after them are not read.
        {"bare anchors", "<a href=/first>first</a>" + repeat("<a>", 40000) + late, "Late",
         {"first -> https://ads.example.com/first"}},
        {"anchors to the page itself", repeat("<a href=\"#\">top</a>", 2000) + late, "Late", {}},
        {"an anchor never ended", "<a title='" + repeat("<a ", 40000) + late, "Late", {}},
        // Nothing past the first MAX_READ bytes is read.
        {"a late title", repeat("<p>sushi</p>", WebPage::MAX_READ / 12 + 1) + late, "", {}},
        {"a title never ended", "<title>Ad" + repeat("<a href=\"/x\">x</a>", 2), "",
         {"x -> https://ads.example.com/x", "x -> https://ads.example.com/x"}},
        {"words never ended", "<title>T</title><a href=\"/y\">" + repeat("words ", 200000), "T",
         {"https://ads.example.com/y -> https://ads.example.com/y"}},
        {"nothing but brackets", repeat("<", 1 << 20), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebPage::Page page = WebPage::read(c.html, url);
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(describe(page.links), c.links);
        // Counting work instead of time gives the same result on a slow machine, and reading that
        // rescans the page for every unclosed tag would exceed the limit.
        EXPECT_LE(page.work, WebPage::workLimit(c.html.size(), url.size()));
    }
}

TEST(WebPageHostile, AHugeTitleIsCutAtACharacterBoundary)
{
    std::string html = "<title> " + repeat("寿司 &amp; ", 7000) + "</title>";
    std::string title = WebPage::titleOf(html);
    ASSERT_LE(title.size(), WebPage::MAX_TITLE);
    // The cut may fall short of the cap by at most seven bytes: room for a split three-byte
    // character and a dropped space.
    EXPECT_GT(title.size(), WebPage::MAX_TITLE - 8);
    // A piece is 9 bytes once decoded, so this holds 900; the title must be a beginning of it,
    // which needs MAX_TITLE to be no larger.
    std::string whole = repeat("寿司 & ", 100);
    EXPECT_EQ(whole.compare(0, title.size(), title), 0) << title;
    EXPECT_NE(title.back(), ' ');
    // The link's words are cut the same way, and a cut never leaves a space at the end.
    auto links = WebPage::linksOf("<a href=\"/x\">" + repeat("a ", 100) + "bb</a>", "https://a.example/");
    // The hundred pairs take 200 bytes and the expected words 199: "bb" is cut off and the space
    // before it goes too.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].text, repeat("a ", 99) + "a");
}

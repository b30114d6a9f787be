#include "platform/services/WebPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rt;

namespace {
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
    std::string longHref = "<a href=\"/" + std::string(WebPage::MAX_HREF, 'y') + "\">far</a>";
    EXPECT_TRUE(WebPage::linksOf(longHref, "https://a.example/").empty());
}

TEST(WebPageAddresses, HostsAndSchemesAreReadFromTheAddressItself)
{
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
    EXPECT_EQ(WebPage::resolve("https://a.example", "b"), "https://a.example/b");
    EXPECT_EQ(WebPage::resolve("https://a.example/x/", ""), "https://a.example/x/");
}

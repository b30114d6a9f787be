#include "FuzzTarget.h"

#include "platform/services/WebPage.h"

#include <cctype>

// What the web view reads of a fetched page, from any bytes: a trimmed title, and at most
// MAX_LINKS links, each with a bounded address and words within MAX_LINK_TEXT.
NL_FUZZ_TARGET(web_page)
{
    using namespace rt::WebPage;
    std::string html = fuzz::text(data, size);
    std::string title = titleOf(html);
    if (!title.empty())
        fuzz::require(!std::isspace(static_cast<unsigned char>(title.front())) &&
                          !std::isspace(static_cast<unsigned char>(title.back())),
                      "the title is trimmed");
    const std::string page = "https://pages.example/ads/index.html";
    auto links = linksOf(html, page);
    fuzz::require(links.size() <= MAX_LINKS, "a page carries at most MAX_LINKS links");
    for (const auto& l : links) {
        // The bound holds for the address as written; read against the page it may grow by the page's.
        fuzz::require(!l.href.empty() && l.href.size() <= MAX_HREF + page.size(), "a link's address is bounded");
        fuzz::require(l.text.size() <= MAX_LINK_TEXT, "a link's words are cut to MAX_LINK_TEXT");
        (void)hostOf(l.href);
        (void)isWebAddress(l.href);
    }
    return 0;
}

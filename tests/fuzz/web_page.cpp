#include "FuzzTarget.h"

#include "platform/services/WebPage.h"

#include <cctype>

// What the web view reads of a fetched page, from any bytes: a trimmed title within MAX_TITLE, and
// at most MAX_LINKS links, each with a bounded address and words within MAX_LINK_TEXT; and the
// work it took, counted in steps, grows no faster than the page (a reading that went back over the
// page for every tag would break it on a few hundred bytes).
NL_FUZZ_TARGET(web_page)
{
    using namespace rt::WebPage;
    std::string html = fuzz::text(data, size);
    const std::string url = "https://pages.example/ads/index.html";
    Page page = read(html, url);
    fuzz::require(page.work <= workLimit(html.size(), url.size()), "reading a page takes work in proportion to it");
    const std::string& title = page.title;
    fuzz::require(title.size() <= MAX_TITLE, "a title is cut to MAX_TITLE");
    if (!title.empty())
        fuzz::require(!std::isspace(static_cast<unsigned char>(title.front())) &&
                          !std::isspace(static_cast<unsigned char>(title.back())),
                      "the title is trimmed");
    fuzz::require(page.links.size() <= MAX_LINKS, "a page carries at most MAX_LINKS links");
    for (const auto& l : page.links) {
        // The bound holds for the address as written; read against the page it may grow by the page's.
        fuzz::require(!l.href.empty() && l.href.size() <= MAX_HREF + url.size(), "a link's address is bounded");
        fuzz::require(l.text.size() <= MAX_LINK_TEXT, "a link's words are cut to MAX_LINK_TEXT");
        (void)hostOf(l.href);
        (void)isWebAddress(l.href);
    }
    return 0;
}

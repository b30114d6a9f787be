#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What the web view reads of a fetched page: its title and its links, as pure functions of the
// page's text, so any bytes can be read (the fuzzers call them).
namespace WebPage {

struct Link {
    std::string href; // resolved against the page's address
    std::string text; // the link's words, tags dropped, entities decoded, white space collapsed
};

// Pages carry at most this many links, and a link's words are cut to this many bytes (at a
// character boundary); longer addresses are dropped. A title is cut to MAX_TITLE bytes.
inline constexpr std::size_t MAX_LINKS = 64;
inline constexpr std::size_t MAX_LINK_TEXT = 200;
inline constexpr std::size_t MAX_HREF = 2048;
inline constexpr std::size_t MAX_TITLE = 256;
// Only a page's first MAX_READ bytes are read, and of them no more than MAX_ANCHORS <a> tags, with
// an address or without: reading a page costs the frame thread a bounded amount whatever it holds.
inline constexpr std::size_t MAX_READ = 128 * 1024;
inline constexpr std::size_t MAX_ANCHORS = 1024;

struct Page {
    std::string title;
    std::vector<Link> links;
    // The steps the reading took, each a bounded piece of work; never more than workLimit.
    std::size_t work = 0;
};
// The most steps reading `bytes` bytes of a page at an address of `pageUrlSize` bytes can take: a
// fixed number per byte read, and each link's address resolved and its name cut.
constexpr std::size_t workLimit(std::size_t bytes, std::size_t pageUrlSize)
{
    return 32 * (bytes < MAX_READ ? bytes : MAX_READ) + MAX_LINKS * (pageUrlSize + MAX_LINK_TEXT);
}

// The title and links of a page in one pass over its text.
Page read(std::string_view html, const std::string& pageUrl);
// The text of the page's first <title>, entities decoded, white space collapsed and trimmed; ""
// without one.
std::string titleOf(std::string_view html);
// The <a href> links of the page in document order; a link to a place in the same page ("#...")
// or without an address is skipped. A link without words is named by its address.
std::vector<Link> linksOf(std::string_view html, const std::string& pageUrl);
// `href` read against the address of the page it is found on ("https://a/b/c" and "d" give
// "https://a/b/d"; "/d" gives "https://a/d"; "//x/y" keeps the page's scheme).
std::string resolve(const std::string& pageUrl, const std::string& href);
// The host of an address, in lower case, without user, port or path; "" when it has none.
std::string hostOf(const std::string& url);
// True for http: and https: addresses (any case).
bool isWebAddress(const std::string& url);

} // namespace WebPage

} // namespace rt

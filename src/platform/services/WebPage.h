#pragma once
#include <string>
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
// character boundary); longer addresses are dropped.
inline constexpr std::size_t MAX_LINKS = 64;
inline constexpr std::size_t MAX_LINK_TEXT = 200;
inline constexpr std::size_t MAX_HREF = 2048;

// The text of the page's first <title>, entities decoded, white space trimmed; "" without one.
std::string titleOf(const std::string& html);
// The <a href> links of the page in document order; a link to a place in the same page ("#...")
// or without an address is skipped. A link without words is named by its address.
std::vector<Link> linksOf(const std::string& html, const std::string& pageUrl);
// `href` read against the address of the page it is found on ("https://a/b/c" and "d" give
// "https://a/b/d"; "/d" gives "https://a/d"; "//x/y" keeps the page's scheme).
std::string resolve(const std::string& pageUrl, const std::string& href);
// The host of an address, in lower case, without user, port or path; "" when it has none.
std::string hostOf(const std::string& url);
// True for http: and https: addresses (any case).
bool isWebAddress(const std::string& url);

} // namespace WebPage

} // namespace rt

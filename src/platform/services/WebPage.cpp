#include "platform/services/WebPage.h"

#include <cctype>

namespace rt::WebPage {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string decodeEntities(const std::string& s)
{
    static const std::pair<const char*, const char*> named[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "},
    };
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& [entity, text] : named) {
                std::size_t n = std::char_traits<char>::length(entity);
                if (s.compare(i, n, entity) == 0) {
                    out += text;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

std::string collapseSpace(const std::string& s)
{
    std::string out;
    bool pending = false;
    for (char c : s) {
        if (space(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending)
            out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

std::string dropTags(const std::string& s)
{
    std::string out;
    bool inTag = false;
    for (char c : s) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

// Cut to at most n bytes without splitting a UTF-8 character.
std::string cut(std::string s, std::size_t n)
{
    if (s.size() <= n)
        return s;
    std::size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    s.resize(end);
    return s;
}

// The position of the '>' that closes the tag opened at `open`, quotes respected; npos if none.
std::size_t tagEnd(const std::string& s, std::size_t open)
{
    char quote = 0;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

// The value of the attribute `name` in a tag's text (`tag` as written, `ltag` in lower case).
bool attribute(const std::string& tag, const std::string& ltag, const std::string& name, std::string& value)
{
    char quote = 0;
    for (std::size_t i = 1; i < ltag.size(); ++i) {
        char c = ltag[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (!space(ltag[i - 1]) || ltag.compare(i, name.size(), name) != 0)
            continue;
        std::size_t j = i + name.size();
        while (j < ltag.size() && space(ltag[j]))
            ++j;
        if (j >= ltag.size() || ltag[j] != '=')
            continue;
        ++j;
        while (j < ltag.size() && space(ltag[j]))
            ++j;
        if (j >= ltag.size())
            return false;
        if (tag[j] == '"' || tag[j] == '\'') {
            std::size_t close = tag.find(tag[j], j + 1);
            value = tag.substr(j + 1, close == std::string::npos ? std::string::npos : close - j - 1);
        } else {
            std::size_t k = j;
            while (k < tag.size() && !space(tag[k]) && tag[k] != '>')
                ++k;
            value = tag.substr(j, k - j);
        }
        return true;
    }
    return false;
}

// The start of a tag named `name` ("<title", "<a") at or after `from`: the name must end there.
std::size_t findTag(const std::string& l, const std::string& name, std::size_t from)
{
    for (std::size_t at = l.find(name, from); at != std::string::npos; at = l.find(name, at + 1)) {
        char after = at + name.size() < l.size() ? l[at + name.size()] : '\0';
        if (after == '>' || after == '/' || space(after))
            return at;
    }
    return std::string::npos;
}

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && space(s[b]))
        ++b;
    while (e > b && space(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The scheme of an address ("https"), "" when it has none.
std::string schemeOf(const std::string& url)
{
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (c == ':')
            return i > 0 ? lower(url.substr(0, i)) : std::string();
        bool ok = std::isalpha(static_cast<unsigned char>(c)) || (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) ||
                                                                           c == '+' || c == '-' || c == '.'));
        if (!ok)
            return {};
    }
    return {};
}

} // namespace

std::string titleOf(const std::string& html)
{
    std::string l = lower(html);
    std::size_t open = findTag(l, "<title", 0);
    // "<title/>" has no text.
    while (open != std::string::npos && l.compare(open + 6, 1, "/") == 0)
        open = findTag(l, "<title", open + 6);
    if (open == std::string::npos)
        return {};
    std::size_t start = l.find('>', open);
    if (start == std::string::npos)
        return {};
    std::size_t end = l.find("</title", start + 1);
    if (end == std::string::npos)
        return {};
    return collapseSpace(decodeEntities(html.substr(start + 1, end - start - 1)));
}

std::vector<Link> linksOf(const std::string& html, const std::string& pageUrl)
{
    std::vector<Link> links;
    std::string l = lower(html);
    std::size_t at = findTag(l, "<a", 0);
    while (at != std::string::npos && links.size() < MAX_LINKS) {
        std::size_t end = tagEnd(l, at);
        if (end == std::string::npos)
            break;
        std::string href;
        bool has = attribute(html.substr(at, end - at), l.substr(at, end - at), "href", href);
        std::size_t close = l.find("</a", end + 1);
        std::size_t next = findTag(l, "<a", end + 1);
        std::size_t textEnd = std::min(close, next);
        href = trim(decodeEntities(href));
        if (has && !href.empty() && href[0] != '#' && href.size() <= MAX_HREF) {
            std::string words = textEnd == std::string::npos ? std::string() : html.substr(end + 1, textEnd - end - 1);
            Link link;
            link.href = resolve(pageUrl, href);
            link.text = cut(collapseSpace(decodeEntities(dropTags(words))), MAX_LINK_TEXT);
            if (link.text.empty())
                link.text = cut(link.href, MAX_LINK_TEXT);
            links.push_back(std::move(link));
        }
        at = next;
    }
    return links;
}

std::string resolve(const std::string& pageUrl, const std::string& href)
{
    if (href.empty())
        return pageUrl;
    if (!schemeOf(href).empty())
        return href;
    std::string scheme = schemeOf(pageUrl);
    if (scheme.empty())
        return href;
    if (href.rfind("//", 0) == 0)
        return pageUrl.substr(0, scheme.size() + 1) + href;
    // The page's origin: scheme, "//" and authority.
    std::size_t authority = scheme.size() + 1;
    std::size_t pathStart = pageUrl.size();
    if (pageUrl.compare(authority, 2, "//") == 0) {
        pathStart = pageUrl.find_first_of("/?#", authority + 2);
        if (pathStart == std::string::npos)
            pathStart = pageUrl.size();
    } else {
        pathStart = authority;
    }
    std::string origin = pageUrl.substr(0, pathStart);
    if (href[0] == '/')
        return origin + href;
    std::size_t pathEnd = pageUrl.find_first_of("?#", pathStart);
    std::string path = pageUrl.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    if (href[0] == '?')
        return origin + path + href;
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    return origin + dir + href;
}

std::string hostOf(const std::string& url)
{
    std::string scheme = schemeOf(url);
    std::size_t start = scheme.empty() ? 0 : scheme.size() + 1;
    if (url.compare(start, 2, "//") != 0)
        return {};
    start += 2;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        return lower(authority.substr(0, close == std::string::npos ? std::string::npos : close + 1));
    }
    if (std::size_t colon = authority.find(':'); colon != std::string::npos)
        authority = authority.substr(0, colon);
    return lower(authority);
}

bool isWebAddress(const std::string& url)
{
    std::string s = schemeOf(url);
    return (s == "http" || s == "https") && url.compare(s.size() + 1, 2, "//") == 0;
}

} // namespace rt::WebPage

#include "platform/services/WebPage.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace rt::WebPage {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// White space as the C library's isspace has it in the "C" locale.
bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::pair<std::string_view, const char*> ENTITIES[] = {
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// `s` holds `word` (written in lower case) at `at`, in any case.
bool holdsAt(std::string_view s, std::size_t at, std::string_view word)
{
    if (s.size() - at < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (lowerAscii(s[at + k]) != word[k])
            return false;
    return true;
}

// The byte after a tag's name ends the name.
bool endsName(char c) { return c == '>' || c == '/' || space(c); }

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

std::string decodeEntities(std::string_view s, std::size_t& work)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++work) {
        const char* text = nullptr;
        if (s[i] == '&')
            for (const auto& [entity, replacement] : ENTITIES)
                if (s.compare(i, entity.size(), entity) == 0) {
                    text = replacement;
                    i += entity.size();
                    break;
                }
        if (text)
            out += text;
        else
            out += s[i++];
    }
    return out;
}

// Text as a page shows it, fed one byte at a time: entities decoded, then white space collapsed
// and trimmed, then cut to `cap` bytes. Once full, the cut is decided and more bytes change nothing.
class Words {
public:
    Words(std::size_t cap, std::size_t& work) : cap_(cap), work_(work) {}

    bool full() const { return out_.size() > cap_; }
    void put(char c)
    {
        ++work_;
        if (entity_.empty() && c != '&') {
            emit(c);
            return;
        }
        entity_ += c;
        bool prefix = false;
        for (const auto& [entity, text] : ENTITIES) {
            if (entity_ == entity) {
                entity_.clear();
                for (const char* t = text; *t; ++t)
                    emit(*t);
                return;
            }
            prefix |= entity.compare(0, entity_.size(), entity_) == 0;
        }
        if (!prefix)
            spill();
    }
    std::string finish()
    {
        while (!entity_.empty())
            spill();
        std::string text = cut(std::move(out_), cap_);
        // A cut just after a space leaves it at the end.
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

private:
    // The bytes held since an "&" begin no entity: the "&" stands as written, the rest is read again
    // (at most five bytes, the longest entity's length less one).
    void spill()
    {
        std::string rest = entity_.substr(1);
        entity_.clear();
        emit('&');
        for (char c : rest)
            put(c);
    }
    void emit(char c)
    {
        if (space(c)) {
            spacePending_ = !out_.empty();
            return;
        }
        if (spacePending_)
            out_ += ' ';
        spacePending_ = false;
        out_ += c;
    }

    std::size_t cap_;
    std::size_t& work_;
    std::string out_;
    std::string entity_;
    bool spacePending_ = false;
};

// The position of the '>' that closes the tag opened at `open`, quotes respected; npos if none.
std::size_t tagEnd(std::string_view s, std::size_t open, std::size_t& work)
{
    char quote = 0;
    for (std::size_t i = open + 1; i < s.size(); ++i, ++work) {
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
    return std::string_view::npos;
}

// The value of the attribute `name` (in lower case) in a tag's text.
bool attribute(std::string_view tag, std::string_view name, std::string_view& value, std::size_t& work)
{
    char quote = 0;
    for (std::size_t i = 1; i < tag.size(); ++i, ++work) {
        char c = tag[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (!space(tag[i - 1]) || !holdsAt(tag, i, name))
            continue;
        std::size_t j = i + name.size();
        while (j < tag.size() && space(tag[j]))
            ++j, ++work;
        if (j >= tag.size() || tag[j] != '=')
            continue;
        ++j;
        while (j < tag.size() && space(tag[j]))
            ++j, ++work;
        if (j >= tag.size())
            return false;
        std::size_t k;
        if (tag[j] == '"' || tag[j] == '\'') {
            k = tag.find(tag[j], j + 1);
            ++j;
        } else {
            k = j;
            while (k < tag.size() && !space(tag[k]) && tag[k] != '>')
                ++k;
        }
        k = std::min(k, tag.size());
        work += k - j;
        value = tag.substr(j, k - j);
        return true;
    }
    return false;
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

// One pass over a page's text in which every byte is looked at a bounded number of times: the
// first title, and each <a> tag from the end of the one before. A link's words run to its "</a"
// or to the next <a> tag, whichever comes first.
class Reader {
public:
    Reader(std::string_view s, const std::string& pageUrl, Page& page) : s_(s), pageUrl_(pageUrl), page_(page) {}

    void run()
    {
        const char* s = s_.data();
        const std::size_t n = s_.size();
        std::size_t i = 0;
        for (; i + 1 < n; ++i) {
            while (i + 1 < n && s[i] != '<')
                ++i;
            if (i + 1 >= n)
                break;
            char next = lowerAscii(s[i + 1]);
            char after = i + 2 < n ? lowerAscii(s[i + 2]) : '\0';
            switch (next) {
            case '/':
                if (after == 't' && titleFrom_ != NONE && i >= titleFrom_ && holdsAt(s_, i + 3, "itle"))
                    closeTitle(i);
                else if (after == 'a' && wordsFrom_ != NONE && i >= anchorsFrom_)
                    closeLink(i);
                else
                    continue;
                break;
            case 't':
                // "<title/>" holds no title.
                if (after == 'i' && !titleSeen_ && i + 6 < n && holdsAt(s_, i + 3, "tle") && endsName(s[i + 6]) &&
                    s[i + 6] != '/')
                    openTitle(i);
                else
                    continue;
                break;
            case 'a':
                if (endsName(after) && (anchors_ || wordsFrom_ != NONE) && i >= anchorsFrom_)
                    anchor(i);
                else
                    continue;
                break;
            default:
                continue;
            }
            if (titleSeen_ && titleFrom_ == NONE && !anchors_ && wordsFrom_ == NONE)
                break;
        }
        page_.work += i + 1;
        // Words that run past what is read never end: the link is named by its address.
        if (wordsFrom_ != NONE)
            closeLink(wordsFrom_);
    }

private:
    static constexpr std::size_t NONE = std::string_view::npos;

    void openTitle(std::size_t at)
    {
        titleSeen_ = true;
        for (std::size_t k = at + 1; k < s_.size(); ++k, ++page_.work)
            if (s_[k] == '>') {
                titleFrom_ = k + 1;
                return;
            }
    }
    void closeTitle(std::size_t end)
    {
        Words words(MAX_TITLE, page_.work);
        for (std::size_t k = titleFrom_; k < end && !words.full(); ++k)
            words.put(s_[k]);
        page_.title = words.finish();
        titleFrom_ = NONE;
    }

    void anchor(std::size_t at)
    {
        if (wordsFrom_ != NONE)
            closeLink(at);
        if (!anchors_)
            return;
        anchors_ = ++anchorsSeen_ < MAX_ANCHORS;
        std::size_t end = tagEnd(s_, at, page_.work);
        if (end == NONE) {
            anchors_ = false;
            return;
        }
        anchorsFrom_ = end + 1;
        std::string_view value;
        if (!attribute(s_.substr(at, end - at), "href", value, page_.work))
            return;
        std::string href = trim(decodeEntities(value, page_.work));
        if (href.empty() || href[0] == '#' || href.size() > MAX_HREF)
            return;
        page_.work += pageUrl_.size() + href.size();
        href_ = resolve(pageUrl_, href);
        wordsFrom_ = end + 1;
        if (page_.links.size() + 1 >= MAX_LINKS)
            anchors_ = false;
    }
    // The words of the link being read end at `end`.
    void closeLink(std::size_t end)
    {
        Words words(MAX_LINK_TEXT, page_.work);
        bool inTag = false;
        for (std::size_t k = wordsFrom_; k < end && !words.full(); ++k, ++page_.work) {
            char c = s_[k];
            if (c == '<')
                inTag = true;
            else if (c == '>' && inTag)
                inTag = false;
            else if (!inTag)
                words.put(c);
        }
        Link link;
        link.href = std::move(href_);
        link.text = words.finish();
        if (link.text.empty()) {
            link.text = cut(link.href, MAX_LINK_TEXT);
            page_.work += link.text.size();
        }
        page_.links.push_back(std::move(link));
        wordsFrom_ = NONE;
    }

    std::string_view s_;
    const std::string& pageUrl_;
    Page& page_;
    bool titleSeen_ = false;
    std::size_t titleFrom_ = NONE;
    bool anchors_ = true;
    std::size_t anchorsSeen_ = 0;
    std::size_t anchorsFrom_ = 0;
    std::size_t wordsFrom_ = NONE;
    std::string href_;
};

} // namespace

Page read(std::string_view html, const std::string& pageUrl)
{
    Page page;
    Reader(html.substr(0, MAX_READ), pageUrl, page).run();
    return page;
}

std::string titleOf(std::string_view html) { return read(html, "").title; }

std::vector<Link> linksOf(std::string_view html, const std::string& pageUrl) { return read(html, pageUrl).links; }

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

/*
 * Checks an address and hands it to one process-wide opener callback; a refusal, an unset opener
 * and a thrown exception all come back as false.
 */
#include "shell/UrlOpener.h"

#include <cctype>

namespace {
UrlOpener::Fn& opener()
{
    static UrlOpener::Fn fn;
    return fn;
}

// The prefix must be given in lower case, since only the characters of s are folded.
bool startsWithNoCase(const std::string& s, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

void UrlOpener::set(Fn fn) { opener() = std::move(fn); }

bool UrlOpener::isWebAddress(const std::string& url)
{
    std::size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest)
        return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool UrlOpener::open(const std::string& url)
{
    if (!isWebAddress(url) || !opener())
        return false;
    try {
        return opener()(url);
    } catch (...) {
        return false;
    }
}

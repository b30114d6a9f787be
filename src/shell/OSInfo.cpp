/*
 * Derives the platform name and OS version from the device profile and compares dotted versions.
 * Each text is worked out on first request and kept in a file-level optional until resetCache
 * clears both, so a changed profile goes unnoticed until then. osVer asks osName which word to
 * take, so requesting the version fills both caches.
 */
#include "shell/OSInfo.h"

#include "platform/DeviceProfile.h"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

namespace {
std::optional<std::string> g_name;
std::optional<std::string> g_ver;

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Reads up to three parts and leaves missing ones 0. Each part ends at its first non-digit:
// "10.3b.1" gives 10, 3, 1 and "9" gives 9, 0, 0.
std::array<long long, 3> versionParts(const std::string& v)
{
    std::array<long long, 3> parts{0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= v.size(); ++i) {
        size_t dot = v.find('.', start);
        std::string part = v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long long n = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                break;
            n = n * 10 + (c - '0');
            // Stopping here keeps a long run of digits from overflowing n.
            if (n > 1000000000LL)
                break;
        }
        parts[i] = n;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}
} // namespace

const std::string& OSInfo::osName()
{
    if (!g_name) {
        const auto& p = rt::DeviceProfile::current();
        if (p.manufacturer.find("iOS") != std::string::npos)
            g_name = "ios";
        else if (p.manufacturer.find("Android") != std::string::npos)
            g_name = "android";
        else if (p.os.find("Windows") != std::string::npos)
            g_name = "windows";
        else
            g_name = "other";
    }
    return *g_name;
}

const std::string& OSInfo::osVer()
{
    if (!g_ver) {
        auto w = words(rt::DeviceProfile::current().os);
        if (isIos())
            g_ver = w.size() >= 3 ? w[2] : "-1";
        else if (isWindows())
            g_ver = w.size() >= 2 ? w[1] : "-1";
        else
            g_ver = "-1";
    }
    return *g_ver;
}

// The first differing part decides, compared as a number, so "10.0" is above "9.3". The
// placeholder "-1" stops at its sign and counts as 0.0.0.
int OSInfo::compOSVer(const std::string& ver1, const std::string& ver2)
{
    auto a = versionParts(ver1), b = versionParts(ver2);
    for (int i = 0; i < 3; ++i) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

int OSInfo::compCurrentOSVer(const std::string& targetVer, bool* ok)
{
    if (isAndroid()) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return compOSVer(osVer(), targetVer);
}

void OSInfo::resetCache()
{
    g_name.reset();
    g_ver.reset();
}

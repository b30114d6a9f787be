#include "platform/services/WebPage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MIB = 1024 * 1024;

enum Hostile { BareAnchors, HugeTitle, UnendedTitle, SamePageLinks, EntityTitle, Brackets, OwnAdvert };

std::string repeat(const std::string& piece, std::size_t size)
{
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size)
        s += piece;
    return s;
}

// A 1 MiB page made to cost its reader: anchors without an address or an end, a title of the whole
// page, a title never closed, links to the page itself, a title of broken entities, nothing but
// tag brackets; and for comparison a page like the makers' own, padded to the size with words.
std::string page(Hostile kind)
{
    switch (kind) {
    case BareAnchors:
        return repeat("<a>", MIB);
    case HugeTitle:
        return "<title>" + repeat("寿司 sushi ", MIB) + "</title>";
    case UnendedTitle:
        return "<title>" + repeat("<a x", MIB);
    case SamePageLinks:
        return repeat("<a href=\"#top\">top</a>", MIB);
    case EntityTitle:
        return "<title>" + repeat("&am&#3&nbsp", MIB) + "</title>";
    case Brackets:
        return repeat("<", MIB);
    case OwnAdvert:
        break;
    }
    return "<html><head><title>Apps</title></head><body>" +
           repeat("<p>Fresh sushi every day.</p><a href=\"https://store.example/app\">Get the app</a>", MIB) +
           "</body></html>";
}

// What the web view does with a page it fetched, on the frame thread: its title and its links.
// Reports the median and the 95th percentile of single reads beside the mean.
void BM_ReadHostilePage(benchmark::State& state)
{
    const std::string html = page(Hostile(state.range(0)));
    const std::string url = "https://pages.example/ads/index.html";
    std::vector<double> us;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rt::WebPage::Page p = rt::WebPage::read(html, url);
        benchmark::DoNotOptimize(p.links.data());
        benchmark::DoNotOptimize(p.title.data());
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["page_bytes"] = double(html.size());
}
BENCHMARK(BM_ReadHostilePage)->ArgName("page")->DenseRange(BareAnchors, OwnAdvert)->Unit(benchmark::kMicrosecond);

} // namespace

// Prints the size of a PNG and how many distinct colours it holds, so the end-to-end scripts can
// tell a drawn screen from a blank one; with two files, prints "same" or "differ" instead; with a
// point, prints that pixel as RRGGBB. Exit 1 when a file cannot be read.
#include "platform/BitmapData.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unordered_set>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: nl_png_stats FILE.png [OTHER.png | X Y]\n");
        return 2;
    }
    std::string error;
    auto bd = rt::BitmapData::loadPNG(argv[1], &error);
    if (bd && argc == 4) {
        int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        if (x < 0 || y < 0 || x >= bd->width() || y >= bd->height())
            return 2;
        std::printf("%06X\n", bd->getPixel32(x, y) & 0xFFFFFFu);
        return 0;
    }
    auto other = argc == 3 ? rt::BitmapData::loadPNG(argv[2], &error) : nullptr;
    if (!bd || (argc == 3 && !other)) {
        std::fprintf(stderr, "nl_png_stats: %s\n", error.c_str());
        return 1;
    }
    if (other) {
        bool same = bd->width() == other->width() && bd->height() == other->height() &&
                    std::equal(bd->pixels(), bd->pixels() + size_t(bd->width()) * bd->height(), other->pixels());
        std::printf("%s\n", same ? "same" : "differ");
        return 0;
    }
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < bd->height(); ++y)
        for (int x = 0; x < bd->width(); ++x)
            colours.insert(bd->getPixel32(x, y));
    std::printf("%d %d %zu\n", bd->width(), bd->height(), colours.size());
    return 0;
}

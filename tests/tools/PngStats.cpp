// Prints how many distinct colours a PNG holds; the end-to-end scripts use it to tell a drawn
// screen from a blank one. Exit 1 when the file cannot be read.
#include "platform/BitmapData.h"

#include <cstdio>
#include <string>
#include <unordered_set>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: nl_png_stats FILE.png\n");
        return 2;
    }
    std::string error;
    auto bd = rt::BitmapData::loadPNG(argv[1], &error);
    if (!bd) {
        std::fprintf(stderr, "nl_png_stats: %s\n", error.c_str());
        return 1;
    }
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < bd->height(); ++y)
        for (int x = 0; x < bd->width(); ++x)
            colours.insert(bd->getPixel32(x, y));
    std::printf("%d %d %zu\n", bd->width(), bd->height(), colours.size());
    return 0;
}

#pragma once
#include <cstdint>
#include <string>

// Small class-level helpers: the inclusive random integer, trimming, comma grouping, the store
// page of the running platform and the opener of outside addresses.
class MyUtil {
public:
    static std::int32_t xGetRandom(std::int32_t min, std::int32_t max);
    static std::string trim(const std::string& s);
    static std::string numberFormat(double n);
    static std::string getShareUrl();
    static void webOpen(const std::string& url);

    // The decimal text of a number as the game's scripts print it (1234567, 0.5, 1e+21).
    static std::string numberToString(double n);
};

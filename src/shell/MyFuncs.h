#pragma once
#include "platform/Geom.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
}

// Stateless helpers shared by many screens: digits, countdown texts, ring distances, the weighted
// pick behind every lottery and the seeded random the quiz relies on bit for bit.
class MyFuncs {
public:
    static std::uint32_t getDigitLength(double x);
    static std::int32_t getDigit(double x, std::int32_t n);
    static std::string TimeGetTimeString(double ms, std::int32_t minuteFlg = 0);

    static std::int32_t getCircleDefShorter(std::int32_t length, std::int32_t from, std::int32_t to);
    static std::int32_t getCircleDefLonger(std::int32_t length, std::int32_t from, std::int32_t to);
    static std::int32_t getCircleDefRight(std::int32_t length, std::int32_t from, std::int32_t to);
    static bool isDegreeBetween(std::int32_t angle, std::int32_t from, std::int32_t to);

    static std::int32_t getRandomIndex(const std::vector<double>& weights);
    // Weights as the parameter tables store them: decimal texts.
    static std::int32_t getRandomIndex(const std::vector<std::string>& weights);

    static double getSeedRandom(std::int32_t seed);
    // A seed given as a number (the quiz multiplies seeds far beyond 64 bits).
    static double getSeedRandom(double seed);
    static std::uint32_t getSeedRandomUint(std::int32_t seed, std::uint32_t range);
    static std::uint32_t getSeedRandomUint(double seed, double range);

    static rt::ColorTransform getLightness(double l);

    static void childStart(rt::DisplayObject& clip);
    static void childStop(rt::DisplayObject& clip);

    static std::shared_ptr<rt::BitmapData> movieClipToBitmapData(const rt::DisplayObject& clip, double x, double y,
                                                                 double width, double height, double scale,
                                                                 bool transparent = false);

    // Number() of a text, as the tables' weights are read: surrounding blanks allowed, "" is 0,
    // anything else that is not a decimal number is NaN.
    static double textToNumber(const std::string& s);
};

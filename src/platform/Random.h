#pragma once
#include <cstdint>
#include <random>

namespace rt {

// The process's random source for uniform doubles in [0, 1); injectable and seedable for tests.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) : gen_(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

private:
    std::mt19937_64 gen_;
};

Random& random();
void setRandom(Random* r); // nullptr restores the default source
inline double randomDouble() { return random().next(); }

} // namespace rt

#pragma once
#include <cstdint>
#include <string>

// The one text form of money: below 1000 the whole number, from 1000 on three decimals and a
// unit code per factor 1000 ("A" .. "Z", "AA" .. "DZ").
class Currency {
public:
    static constexpr std::int32_t TANNI_NUM = 130;
    static constexpr double SYOSU = 0.33333333333334;

    static std::string getMoneyStringMarume(double x);
    static std::int32_t getTanniNo(double x);
    static std::string getTanni(std::int32_t u);

private:
    static std::int32_t unitExponent(double x);
    static double divisor(std::int32_t k);
};

#pragma once
#include <cstdint>
#include <string>

// What the picture store and the piece factory read of the game's tables: the plates,
// achievements, tickets and sushi there are, by the names their pictures go by. The tables
// implement it.
class PictureTables {
public:
    virtual ~PictureTables() = default;
    virtual std::int32_t plateCount() const = 0;
    virtual std::string plateName(std::int32_t no) const = 0;
    virtual std::int32_t achievementCount() const = 0;
    virtual std::int32_t ticketCount() const = 0;
    virtual std::string ticketId(std::int32_t no) const = 0;
    // Sushi numbers run from sushiNoMin to sushiNoMax; a number the sushi table has no row for
    // has no id (null).
    virtual std::int32_t sushiNoMin() const = 0;
    virtual std::int32_t sushiNoMax() const = 0;
    virtual const std::string* sushiId(std::int32_t no) const = 0;
};

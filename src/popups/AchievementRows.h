#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

// What the achievement screens show of one achievement, from the tables of the application
// object. A number the achievement table has no row for shows "？？？", no detail and no
// picture, whatever pictures exist.
namespace AchievementRows {

inline const std::string UNKNOWN_NAME = "？？？";

bool exists(std::int32_t no);
std::string name(std::int32_t no);
std::string detail(std::int32_t no);
std::shared_ptr<rt::BitmapData> picture(std::int32_t no);

} // namespace AchievementRows

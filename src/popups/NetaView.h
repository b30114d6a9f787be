#pragma once
#include <cstdint>
#include <string>

namespace rt {
class DisplayObjectContainer;
}
class BitmapDataMaster;
class Pro;

// How the popups show one topping: its pictures centred in their holders and its number, name and
// income in the texts of its box. A number without a sushi-table row shows "？？？" and no picture.
namespace NetaView {

inline const std::string UNKNOWN = "？？？";

// Fills whichever of these the box holds: the stocking picture in `icon`, the sushi picture in
// `icon2`, the number in `sushiNo_text`, the name in `name_text` and the income per lap in
// `produce_text`.
void fill(rt::DisplayObjectContainer& box, std::int32_t no, const Pro* pro, BitmapDataMaster* pictures);

// The display name of a topping, or "？？？" without a table row.
std::string nameOf(const Pro* pro, std::int32_t no);

} // namespace NetaView

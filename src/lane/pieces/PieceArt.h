#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Pro;
namespace rt {
class BitmapData;
class SymbolLibrary;
}

// The game's own drawings of the named pictures: the rice, wasabi, grain and share pictures,
// plates, achievement and ticket icons, the three pictures of every sushi row and the
// background icons.
namespace PieceArt {

// Registers every picture name the tables can form; safe to call again.
void registerAll(rt::SymbolLibrary& lib, const Pro& pro);

// A new drawing of a name registered by `registerAll`, not kept anywhere (the library keeps
// the pictures it draws for good; the picture store must be able to let go of sushi pictures).
// Null for a name never registered.
std::shared_ptr<rt::BitmapData> drawNamed(const std::string& name);

// The drawings themselves (sizes in pixels).
std::shared_ptr<rt::BitmapData> drawSushi(const Pro& pro, int32_t no);
std::shared_ptr<rt::BitmapData> drawNeta(const Pro& pro, int32_t no);
std::shared_ptr<rt::BitmapData> drawShiire(const Pro& pro, int32_t no);
std::shared_ptr<rt::BitmapData> drawPlate(int32_t plateNo);
std::shared_ptr<rt::BitmapData> drawShari();

} // namespace PieceArt

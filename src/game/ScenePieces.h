#pragma once
#include "platform/Geom.h"

#include <string>

namespace rt {
class DisplayObjectContainer;
class SymbolLibrary;
}

// The classes of the main screen's boards, buttons and effects by symbol name, so that a layout
// placing "MoneyBoard" as a child gets a MoneyBoard; the lane's pieces are registered with them.
namespace ScenePieces {

void registerClasses(rt::SymbolLibrary& lib);
// The game's library with these classes registered (and, once, the lane's pieces and drawings
// handed to the shell's factory and picture store).
rt::SymbolLibrary& get();

// The spot a layout marks with a `*_dummy` child, in whole units (see rt::dummySpot); a missing
// one is a load error naming it.
rt::Point takeSpot(rt::DisplayObjectContainer& layout, const std::string& name);

} // namespace ScenePieces

#pragma once

namespace rt {
class SymbolLibrary;
}

// The classes the popups' layouts place by symbol name (the achievement book's icons and detail
// panel, the ending's belts), registered with the game's library beside the scene's pieces.
namespace PopupPieces {

void registerClasses(rt::SymbolLibrary& lib);

} // namespace PopupPieces

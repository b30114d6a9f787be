/*
 * Gives the symbol library a factory for each popup piece, keyed by its symbol name.
 */
#include "popups/PopupPieces.h"

#include "platform/symbols/SymbolLibrary.h"
#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "popups/SushiBelt.h"

namespace PopupPieces {

void registerClasses(rt::SymbolLibrary& lib)
{
    lib.registerClass(AchievementIcon::SYMBOL, [] { return std::make_unique<AchievementIcon>(); });
    lib.registerClass(AchievementDetailPanel::SYMBOL, [] { return std::make_unique<AchievementDetailPanel>(); });
    // One class serves both belts. The lambda copies the name, as it is called after the loop has
    // ended.
    for (const std::string& belt : {SushiBelt::SYMBOL_RIGHT, SushiBelt::SYMBOL_LEFT})
        lib.registerClass(belt, [belt] { return std::make_unique<SushiBelt>(belt); });
}

} // namespace PopupPieces

/*
 * Looks up one achievement's name, detail text and picture through the application object. The
 * lookups check exists() first, so a missing table and a row with an empty name take the same
 * fallback.
 */
#include "popups/AchievementRows.h"

#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace AchievementRows {

namespace {
const Pro* tables()
{
    Main* m = Main::getInstance();
    return m ? m->pro : nullptr;
}
} // namespace

bool exists(std::int32_t no)
{
    const Pro* pro = tables();
    return pro && !pro->getAchievementName(no).empty();
}

std::string name(std::int32_t no) { return exists(no) ? tables()->getAchievementName(no) : UNKNOWN_NAME; }

std::string detail(std::int32_t no) { return exists(no) ? tables()->getAchievementDetail(no) : ""; }

std::shared_ptr<rt::BitmapData> picture(std::int32_t no)
{
    Main* m = Main::getInstance();
    // exists() is true only if a Main instance was found, so m is not null when the second test
    // runs.
    if (!exists(no) || !m->bitmapDataMaster)
        return nullptr;
    return m->bitmapDataMaster->getAchievementBd(no);
}

} // namespace AchievementRows

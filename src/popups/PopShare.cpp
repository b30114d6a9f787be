/*
 * Passes the popups' share requests on to the application's services and answers what the popups
 * ask before offering them.
 */
#include "popups/PopShare.h"

#include "shell/Main.h"
#include "shell/MyUtil.h"
#include "shell/ShareService.h"
#include "shell/SysUtil.h"
#include "state/States.h"
#include "state/StatesManager.h"

namespace PopShare {

void share(const std::string& text, std::shared_ptr<rt::BitmapData> picture)
{
    SysUtil::openShare(text, std::move(picture), MyUtil::getShareUrl());
}

void shareImage(std::shared_ptr<rt::BitmapData> picture)
{
    Main* m = Main::getInstance();
    if (!m || !m->share)
        return;
    // Whatever the share service throws ends here, so the caller carries on as after a normal
    // share.
    try {
        m->share->shareInstagram(std::move(picture));
    } catch (...) {
    }
}

bool imageShareAllowed()
{
    Main* m = Main::getInstance();
    // Without a Main the answer is yes.
    return !m || m->osType() != Main::OS_TYPE_ANDROID;
}

std::string timeTravelerMark()
{
    Main* m = Main::getInstance();
    return m && m->stm && m->stm->states().imTimetraveler() > 0 ? "🍣" : "";
}

} // namespace PopShare

/*
 * Sets up the application object, keeps the game clock and edge offsets, and tears everything down
 * in a fixed order. The first object built becomes the shared instance and stays so until it is
 * destroyed. The services arrive later through adopt, and appStartCallback starts them before the
 * buttons. The calls that use the scene controller or the adverts do nothing while those pointers
 * are null.
 */
#include "shell/Main.h"

#include "platform/Clock.h"
#include "shell/AdvertService.h"
#include "shell/AppConfig.h"
#include "shell/ButtonManager.h"
#include "shell/ComposedServices.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"

namespace {
Main* g_instance = nullptr;
} // namespace

Main::Main()
{
    const AppConfig& c = AppConfig::instance();
    appID = c.appID;
    appPrefix = c.appPrefix;
    domain = c.domain;
    name = "main";
    if (!g_instance)
        g_instance = this;
    resetActivateTime();
}


Main* Main::getInstance() { return g_instance; }

double Main::getGameTime() const { return activateTime_ + rt::clock().monotonicMs(); }

// Without an application object this falls back to the device clock, which does follow later clock
// changes.
double Main::gameTime()
{
    if (g_instance)
        return g_instance->getGameTime();
    return rt::clock().epochMs();
}

// With the device at 5,000,000 ms and the timer at 2,000 the origin is 4,998,000; 3,000 ms later
// the game time is 5,003,000, whatever the device clock says by then.
void Main::resetActivateTime() { activateTime_ = rt::clock().epochMs() - rt::clock().monotonicMs(); }

void Main::computeEdgeOffsets()
{
    // Integer division truncates toward zero, as the offsets must.
    stdX = (stageWidth - displayWidth) / 2;
    // A display height of 1270 gives -150 / 2 = -75, just at the bound; a width of 900 gives -130,
    // held at -120.
    stdY = (stageHeight - displayHeight) / 2;
    if (stdX < STD_X_MIN)
        stdX = STD_X_MIN;
    if (stdY < STD_Y_MIN)
        stdY = STD_Y_MIN;
}

void Main::setOsTypeFromManufacturer(const std::string& manufacturer)
{
    if (manufacturer.find("iOS") != std::string::npos)
        osType_ = OS_TYPE_IOS;
    else if (manufacturer.find("Android") != std::string::npos)
        osType_ = OS_TYPE_ANDROID;
}

Main::~Main()
{
    // The scenes and screens go first, while the services they were built on still stand; then
    // the services, while the application object they point at still stands.
    destroyChildren();
    services_.reset();
    buttonManager.reset();
    myClickManager.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

void Main::adopt(std::unique_ptr<ComposedServices> services)
{
    // Only the first set is kept; a later one is destroyed on return.
    if (!services_)
        services_ = std::move(services);
}

void Main::appStartCallback()
{
    // When the services' start reports false, the buttons are not initialised.
    if (services_ && !services_->appStart())
        return;
    if (buttonManager)
        buttonManager->_init();
}

void Main::sceneControlToTitleScene()
{
    if (sceneController && titleSceneClass)
        sceneController->toScene(*titleSceneClass);
}

void Main::call_zengamen_ng()
{
    if (adverts)
        adverts->unHideAllAds();
}

void Main::call_zengamen_stop(bool)
{
    if (adverts)
        adverts->unHideAllAds();
}

void Main::call_appJisha_stop(bool)
{
    if (adverts)
        adverts->unHideAllAds();
}

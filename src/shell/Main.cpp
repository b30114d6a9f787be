#include "shell/Main.h"

#include "platform/Clock.h"
#include "shell/AppConfig.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"

namespace {
Main* g_instance = nullptr;
}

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

Main::~Main()
{
    buttonManager.reset();
    myClickManager.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

Main* Main::getInstance() { return g_instance; }

double Main::getGameTime() const { return activateTime_ + rt::clock().monotonicMs(); }

double Main::gameTime()
{
    if (g_instance)
        return g_instance->getGameTime();
    return rt::clock().epochMs();
}

void Main::resetActivateTime() { activateTime_ = rt::clock().epochMs() - rt::clock().monotonicMs(); }

void Main::computeEdgeOffsets()
{
    // Integer division truncates toward zero, as the offsets must.
    stdX = (stageWidth - displayWidth) / 2;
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

void Main::appStartCallback()
{
    // FIXME: the table parse, the game state and quiz loads join here with the game state.
    if (buttonManager)
        buttonManager->_init();
}

bool Main::interAdCheckCallback(const SceneClass*, const SceneClass*)
{
    // FIXME: the pacing rules land with the start-up; until then no scene change offers one.
    return false;
}

#include "save/SaveConfig.h"

#include "shell/AppConfig.h"

SaveConfig::SaveConfig()
    : appPrefix(AppConfig::instance().appPrefix), domain(AppConfig::instance().domain),
      appID(static_cast<int>(AppConfig::instance().appID))
{
}

SaveConfig& SaveConfig::instance()
{
    static SaveConfig c;
    return c;
}

#include "save/SaveConfig.h"

SaveConfig& SaveConfig::instance()
{
    static SaveConfig c;
    return c;
}

/*
 * Creates the shared configuration on first use and returns it by reference.
 */
#include "shell/AppConfig.h"

AppConfig& AppConfig::instance()
{
    static AppConfig c;
    return c;
}

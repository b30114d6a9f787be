#include "save/SaveConfig.h"

#include "platform/runner/OptionParser.h"
#include "save/MyHTTP.h"
#include "shell/AppConfig.h"

#include <cstdio>
#include <cstdlib>

SaveConfig::SaveConfig()
    : appPrefix(AppConfig::instance().appPrefix), transferServer(AppConfig::instance().domain),
      appID(static_cast<int>(AppConfig::instance().appID))
{
}

SaveConfig& SaveConfig::instance()
{
    static SaveConfig c;
    return c;
}

void SaveConfig::addOptions(rt::OptionParser& parser)
{
    if (const char* env = std::getenv(SERVER_VARIABLE); env && *env) {
        // NOTE: kept even when refused, so that the transfer fails instead of going to a server
        // nobody named; the refusal is said here and again at the first request.
        AppConfig::instance().domain = env;
        if (std::string why = MyHTTP::checkServerAddress(env); !why.empty())
            std::fprintf(stderr, "nabelune: %s '%s' is refused: %s\n", SERVER_VARIABLE,
                         MyHTTP::shownAddress(env).c_str(), why.c_str());
    }
    parser.addValue("--transfer-server", "URL",
                    std::string("the save transfer's server, scheme included (https; http only to this machine); also ")
                        .append(SERVER_VARIABLE),
                    [](const std::string& v) -> std::string {
                        if (std::string why = MyHTTP::checkServerAddress(v); !why.empty())
                            return "'" + MyHTTP::shownAddress(v) + "' is refused: " + why;
                        AppConfig::instance().domain = v;
                        return "";
                    });
}

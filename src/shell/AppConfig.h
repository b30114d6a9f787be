#pragma once
#include <cstdint>
#include <string>

// Deployment values in one place: the identifiers the makers' server knows the game by, its
// host, and the outside pages the game links to. The defaults are this build's own.
struct AppConfig {
    std::uint32_t appID = 4101;
    // The build writes the empty master database under this prefix (the file named in
    // CMakeLists.txt must follow it).
    static constexpr const char* DEFAULT_APP_PREFIX = "nabelune";
    std::string appPrefix = DEFAULT_APP_PREFIX;
    // The makers' API server of the save transfer, scheme included (--transfer-server and
    // NABELUNE_TRANSFER_SERVER replace it).
    std::string domain = "https://api.nabelune.example";

    std::string iosStoreUrl = "https://apps.nabelune.example/ios";
    std::string androidStoreUrl = "https://apps.nabelune.example/android";
    std::string privacyPolicyUrl = "https://www.nabelune.example/privacy";
    std::string termsOfUseUrl = "https://www.nabelune.example/terms";
    std::string contactUrl = "https://www.nabelune.example/contact";
    std::string socialPageUrl = "https://www.nabelune.example/social";

    // The device maker text of the platform ("iOS", "Android" ...); the desktop build reports
    // its own and so counts as neither.
    std::string manufacturer = "Desktop";

    static AppConfig& instance();
};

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

    // The mediation service's advert units of each OS (16 lower-case hex digits each). They are
    // the build's own and are never logged.
    struct AdUnits {
        std::string interstitial;
        std::string rewarded;
        std::string banner;
        std::string mrec;
    };
    AdUnits iosAdUnits{"3f1c9a7be2d40c58", "9b27e4f0c1a8d356", "c05a1e9d7f3b2468", "6d8e2b4a0f9c1357"};
    AdUnits androidAdUnits{"a4e81c3f9b027d65", "17d9f5b3e0c64a82", "e2b60d8a4c1f9735", "58c3a9e1d70b2f46"};

    // The makers' own advert pages: the full-screen advert (asked for with "?app_id=" and the app
    // prefix) and the app wall, each per system, and the host of an outside ad network's click
    // links, which a page may follow inside its view.
    std::string jishaZengamenIosUrl = "https://ads.nabelune.example/jisha/ad_start_ios.html";
    std::string jishaZengamenAndroidUrl = "https://ads.nabelune.example/jisha/ad_start_android.html";
    std::string jishaWallIosUrl = "https://ads.nabelune.example/jisha/wall_ios.html";
    std::string jishaWallAndroidUrl = "https://ads.nabelune.example/jisha/wall_android.html";
    std::string jishaClickHost = "click.adnet.example";

    // The install-attribution service's API token (32 upper-case letters and digits). It is the
    // build's own, handed only to the service's start and never logged.
    std::string tenjinToken = "NBL7Q2XK9M4T8WR5Z0C6V3HJ1PD9F2GA";

    // The photo-sharing app's URL scheme, asked with its package name whether it is installed.
    std::string instagramUrlScheme = "instagram://";

    // The device maker text of the platform ("iOS", "Android" ...); the desktop build reports
    // its own and so counts as neither.
    std::string manufacturer = "Desktop";

    static AppConfig& instance();
};

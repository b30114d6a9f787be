#pragma once

// The words an advert result arrives as.
struct VideoAdResult {
    static constexpr const char* FINISHED = "finished";
    static constexpr const char* CANCELED = "canceled";
    static constexpr const char* FAILED = "failed";
    static constexpr const char* TIMEOUT = "timeout";
};

// The words naming what triggered an interstitial.
struct InterAdType {
    static constexpr const char* HOUCHI = "Houchi";
    static constexpr const char* CHUDAN = "Chudan";
    static constexpr const char* SCENE_CHANGE = "SceneChange";
    static constexpr const char* ANY = "Any";
};

// The words naming the advert kinds.
struct AdType {
    static constexpr const char* FOOTER = "footer";
    static constexpr const char* RECTANGLE = "mrec";
    static constexpr const char* INTER_AD = "inter_ad";
    static constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
    static constexpr const char* REWORDED_VIDEO = "rewarded_video";
};

// The ad event names a video is played under: the scene-change interstitial and the rewarded offers.
struct AdEventName {
    static constexpr const char* SCENE_CHANGE = "SceneChange";
    static constexpr const char* FEVER_AGAIN = "FeverAgain";
    static constexpr const char* LOTS_OF_SHARI = "LotsOfShari";
    static constexpr const char* MASS_FESTIVAL = "MassFestival";
    static constexpr const char* DOUBLE_REWARDS_FEVER = "DoubleRewardsFever";
    static constexpr const char* PREMIUM_GACHA = "PremiumGacha";
    static constexpr const char* DOUBLE_REWARDS_HOUCHI = "DoubleRewardsHouchi";
};

#pragma once
#include "platform/EventDispatcher.h"
#include "ads/BaseClass.h"
#include "shell/ShareService.h"

#include <string>

// The share service over the platform's share facility: the system share sheet with a text, a
// picture and a link, and on iOS a picture handed to the photo-sharing app. The game pauses as one
// of its own pauses (no reboot, no resume interstitial) from the request until the facility says
// the sheet closed; a sheet that cannot open resumes the game at once.
class MyShare : public BaseClass, public ShareService {
public:
    static constexpr const char* INSTAGRAM_FILE = "image.igo";
    static constexpr const char* INSTAGRAM_ANDROID_PACKAGE = "com.instagram.android";
    static constexpr const char* INSTAGRAM_IOS_PACKAGE = "com.instagram.ios";
    static constexpr const char* INSTAGRAM_DOCUMENT_TYPE = "com.instagram.exclusivegram";
    static constexpr int INSTAGRAM_JPEG_QUALITY = 100;

    // The two keys are not used.
    explicit MyShare(const std::string& iosKey = "", const std::string& androidKey = "", bool enableDebugLog = false);
    ~MyShare() override;

    void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                       const std::string& link) override;
    void shareInstagram(std::shared_ptr<rt::BitmapData> picture) override;

    bool supported() const { return isSupportedPlatform; }

private:
    static void pause();
    static void resume();
    rt::ListenerId closed_ = 0;
};

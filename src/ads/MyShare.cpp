#include "ads/MyShare.h"

#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/services/ShareService.h"
#include "shell/AppConfig.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"

MyShare::MyShare(const std::string&, const std::string&, bool enableDebugLog) : BaseClass("MyShare", enableDebugLog)
{
    auto& sheet = rt::ShareService::instance();
    isSupportedPlatform = sheet.isSupported();
    // Completion, cancellation and failure change nothing; only the close resumes the game.
    if (isSupportedPlatform)
        closed_ = sheet.addEventListener(rt::ShareService::CLOSED, [](rt::Event&) { resume(); }, *this);
}

MyShare::~MyShare() { rt::ShareService::instance().removeEventListener(closed_); }

void MyShare::pause()
{
    if (MainShori* s = MainShori::instance())
        s->deactivate();
}

void MyShare::resume()
{
    if (MainShori* s = MainShori::instance())
        s->activate();
}

void MyShare::shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> picture,
                            const std::string& link)
{
    if (!isSupportedPlatform)
        return;
    pause();
    bool opened = false;
    try {
        opened = rt::ShareService::instance().shareStrImage(message, picture, link);
    } catch (...) {
        opened = false;
    }
    // No close will be reported for a sheet that never opened.
    if (!opened)
        resume();
}

void MyShare::shareInstagram(std::shared_ptr<rt::BitmapData> picture)
{
    auto& sheet = rt::ShareService::instance();
    if (!picture || !OSInfo::isIos() ||
        !sheet.isAppInstalled(INSTAGRAM_ANDROID_PACKAGE, AppConfig::instance().instagramUrlScheme))
        return;
    try {
        std::vector<unsigned char> jpeg = picture->encodeJPEG(INSTAGRAM_JPEG_QUALITY);
        std::string path = rt::Files::appStorage(INSTAGRAM_FILE);
        if (jpeg.empty() || !rt::Files::writeFile(path, jpeg))
            return;
        rt::ShareService::Options options;
        options.packageName = INSTAGRAM_IOS_PACKAGE;
        options.documentType = INSTAGRAM_DOCUMENT_TYPE;
        pause();
        if (!sheet.shareFile(path, "", "", options))
            resume();
    } catch (...) {
        resume();
    }
}

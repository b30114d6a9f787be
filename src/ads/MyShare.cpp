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
    // NOTE: the pause comes before the picture is encoded and written: both run off the frame
    // thread, and the sheet's close (or its failure) resumes the game as for any other share.
    rt::ShareService::Options options;
    options.packageName = INSTAGRAM_IOS_PACKAGE;
    options.documentType = INSTAGRAM_DOCUMENT_TYPE;
    pause();
    bool opened = false;
    try {
        opened = sheet.shareJpegFile(picture, INSTAGRAM_JPEG_QUALITY, rt::Files::appStorage(INSTAGRAM_FILE), options);
    } catch (...) {
        opened = false;
    }
    if (!opened)
        resume();
}

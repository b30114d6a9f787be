#include "platform/services/ShareService.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace rt {

ShareService& ShareService::instance()
{
    static ShareService s;
    return s;
}

void ShareService::setBehaviour(FakeBehaviour b)
{
    behaviour_ = std::move(b);
    records_.clear();
    ++generation_;
}

std::string ShareService::folder() { return Files::appStorage("shares"); }

std::string ShareService::nextName(const char* extension)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.0f", clock().epochMs());
    return folder() + "/share-" + stamp + "-" + std::to_string(++sequence_) + extension;
}

bool ShareService::shareStrImage(const std::string& text, const std::shared_ptr<const BitmapData>& picture,
                                 const std::string& url)
{
    if (!behaviour_.supported)
        return false;
    Record r;
    r.text = text;
    r.url = url;
    r.hadPicture = picture != nullptr;
    std::string error;
    r.textFile = nextName(".txt");
    std::string shared = url.empty() ? text : text + "\n" + url;
    // What a sheet would hand the receiving app can be pasted anywhere.
    Clipboard::setText(shared);
    bool ok = Files::writeText(r.textFile, shared + "\n", &error);
    if (ok && picture) {
        if (behaviour_.pictureFormat == PictureFormat::Jpeg) {
            r.pictureFile = nextName(".jpg");
            auto jpeg = picture->encodeJPEG(behaviour_.jpegQuality);
            ok = !jpeg.empty() && Files::writeFile(r.pictureFile, jpeg, &error);
            if (jpeg.empty())
                error = "the picture could not be encoded";
        } else {
            r.pictureFile = nextName(".png");
            ok = picture->savePNG(r.pictureFile, &error);
        }
    }
    records_.push_back(std::move(r));
    finish(ok ? behaviour_.outcome : Outcome::Failed, error);
    return true;
}

bool ShareService::isAppInstalled(const std::string& packageName, const std::string& urlScheme) const
{
    const auto& apps = behaviour_.installedApps;
    return std::find(apps.begin(), apps.end(), packageName) != apps.end()
        || (!urlScheme.empty() && std::find(apps.begin(), apps.end(), urlScheme) != apps.end());
}

bool ShareService::shareFile(const std::string& path, const std::string& title, const std::string& message,
                             const Options& options)
{
    if (!behaviour_.supported)
        return false;
    Record r;
    r.text = title.empty() ? message : title + "\n" + message;
    r.options = options;
    std::string error;
    std::string name = std::filesystem::path(path).filename().string();
    r.sharedFile = nextName(("-" + name).c_str());
    bool ok = Files::copy(path, r.sharedFile, &error);
    if (!ok)
        r.sharedFile.clear();
    records_.push_back(std::move(r));
    finish(ok ? behaviour_.outcome : Outcome::Failed, error);
    return true;
}

void ShareService::finish(Outcome outcome, std::string reason)
{
    const char* type = outcome == Outcome::Completed ? COMPLETE : outcome == Outcome::Cancelled ? CANCEL : FAILED;
    unsigned generation = generation_;
    MainThreadQueue::instance().post(
        [this, generation, type, reason = std::move(reason)] {
            if (generation != generation_)
                return;
            Event e(type);
            e.text = reason;
            dispatchEvent(e);
            if (generation == generation_)
                dispatchEvent(CLOSED);
        },
        *this);
}

} // namespace rt

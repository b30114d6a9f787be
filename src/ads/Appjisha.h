#pragma once
#include "ads/AdAppJisha.h"
#include "ads/AdManager.h"
#include "ads/JishaClip.h"

#include <cstdint>
#include <memory>
#include <string>

class Main;
namespace rt {
class BitmapData;
}

// The own-app wall: the makers' page of their other apps in a web view over nearly the whole
// visible area, a title picture pinned to its top-left corner and a close button to its top-right
// one. A press on the close button parks the wall; reopening it in the same scene shows a page
// that loaded well at once. There is no time-out: a page that fails keeps the loading indicator up
// until the player closes the wall.
class Appjisha : public JishaScreen, public JishaOwner {
public:
    static constexpr const char* SYMBOL = "Appjisha";
    static constexpr std::int32_t STAT_NEW = 0, STAT_SHOWN = 2, STAT_FAILED = 9;
    static constexpr std::int32_t HEIGHT_MAX = 1280;

    // The API host, the numeric app id, the app prefix and the mode are not used.
    Appjisha(Main& main, const std::string& apiHost, std::uint32_t appID, const std::string& appPrefix, int mode,
             std::shared_ptr<rt::BitmapData> haikeiBd, std::shared_ptr<rt::BitmapData> closeBtnBd,
             std::shared_ptr<rt::BitmapData> titleBd);
    ~Appjisha() override;

    // The wall's own visible area for a screen of w x h pixels (640 x 1120 on Windows, at most
    // 1280 high).
    struct Area {
        std::int32_t width;
        std::int32_t height;
    };
    static Area visibleArea(int screenW, int screenH, bool windows);

    void _start() override;
    void stop() override { call_stop(0); }
    bool isStarted() const override { return adZengamen->startFlg == 1; }
    void _complete() override;
    void _error() override;
    void call_stop(int flag);

    std::unique_ptr<AdAppJisha> adZengamen;
    std::int32_t stat = STAT_NEW;
    std::int32_t displayWidth = 640;
    std::int32_t displayHeight = 1120;
    std::string adUrl;

    rt::MovieClip* clip() const { return clip_.get(); }
    rt::DisplayObjectContainer* haikei = nullptr;
    rt::DisplayObjectContainer* close_btn = nullptr;
    rt::DisplayObjectContainer* moji = nullptr;
    rt::DisplayObject* _in = nullptr;
    rt::MovieClip* loading = nullptr;

private:
    void place(double x, double y);

    Main& main_;
    JishaClip clip_;
    rt::ListenerId closeListener_ = 0;
};

/*
 * Shows the app wall: a clip with three supplied pictures and a loading animation, laid out for
 * the device's screen, over which a web view displays the advert page. The constructor builds
 * everything and leaves it off-stage. _start brings the clip in and starts the web view, which
 * reports back through _complete or _error, and call_stop puts both away and tells the application
 * object.
 */
#include "ads/Appjisha.h"

#include "platform/Bitmap.h"
#include "platform/DeviceProfile.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "shell/OSInfo.h"

namespace {
void putPicture(rt::DisplayObjectContainer& holder, std::shared_ptr<rt::BitmapData> picture)
{
    if (!picture)
        return;
    auto& bm = holder.addChild(std::make_unique<rt::Bitmap>(std::move(picture)));
    bm.name = "picture";
}
} // namespace

// Widens or heightens the 640 x 1120 stage to the screen's shape. A 1536 x 2048 screen is squatter
// than the stage, so the width becomes 0.75 * 1120 = 840; a 1080 x 2160 one is taller, so the
// height becomes 2 * 640 = 1280, subject to HEIGHT_MAX. Unknown screen sizes keep the plain stage.
Appjisha::Area Appjisha::visibleArea(int screenW, int screenH, bool windows)
{
    Area a{Main::stageWidth, Main::stageHeight};
    if (screenW > 0 && screenH > 0) {
        double aspect = double(screenH) / screenW, stageAspect = 1120.0 / 640.0;
        if (aspect < stageAspect)
            a.width = static_cast<std::int32_t>(double(screenW) / screenH * 1120);
        else if (aspect > stageAspect)
            a.height = static_cast<std::int32_t>(double(screenH) / screenW * 640);
    }
    if (windows)
        a = {Main::stageWidth, Main::stageHeight};
    if (a.height > HEIGHT_MAX)
        a.height = HEIGHT_MAX;
    return a;
}

Appjisha::Appjisha(Main& main, const std::string&, std::uint32_t, const std::string&, int,
                   std::shared_ptr<rt::BitmapData> haikeiBd, std::shared_ptr<rt::BitmapData> closeBtnBd,
                   std::shared_ptr<rt::BitmapData> titleBd)
    : main_(main), clip_(rt::SymbolLibrary::instance().create(SYMBOL))
{
    rt::MovieClip& c = *clip_.get();
    c.name = SYMBOL;
    haikei = &rt::child<rt::DisplayObjectContainer>(c, "haikei");
    close_btn = &rt::child<rt::DisplayObjectContainer>(c, "close_btn");
    moji = &rt::child<rt::DisplayObjectContainer>(c, "moji");
    _in = &rt::child<rt::DisplayObject>(c, "_in");
    loading = &rt::child<rt::MovieClip>(c, "loading");
    putPicture(*haikei, std::move(haikeiBd));
    putPicture(*close_btn, std::move(closeBtnBd));
    putPicture(*moji, std::move(titleBd));

    const rt::DeviceProfile& d = rt::DeviceProfile::current();
    Area area = visibleArea(d.screenWidth, d.screenHeight, OSInfo::isWindows());
    displayWidth = area.width;
    displayHeight = area.height;
    // Half of the extra size on each side: a width of 840 gives dx 100, so the close button moves
    // 100 right and the title 100 left, each keeping its distance to the edge.
    double dx = (displayWidth - 640) / 2.0, dy = (displayHeight - 1120) / 2.0;
    close_btn->y -= dy;
    close_btn->x += dx;
    moji->y -= dy;
    moji->x -= dx;
    _in->y -= dy;
    _in->x -= dx;
    _in->setWidth(displayWidth - 20);
    _in->setHeight(displayHeight - 120);

    adUrl = AdAppJisha::pageUrl();
    adZengamen = std::make_unique<AdAppJisha>(*this, main, adUrl);
    closeListener_ =
        close_btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { call_stop(0); }, *this);
    place(-3000, -3000);
    clip_.addToFront(main_);
    // Comes after _in has been moved and resized, since the web view is set up from it.
    adZengamen->_set(*_in, main_.y);
}

Appjisha::~Appjisha()
{
    // The clip may already be gone with the application object's children at the end of the run.
    if (clip_.get() && closeListener_)
        close_btn->removeEventListener(closeListener_);
    adZengamen.reset();
}

void Appjisha::place(double x, double y)
{
    if (rt::MovieClip* c = clip_.get()) {
        c->x = x;
        c->y = y;
    }
}

void Appjisha::_start()
{
    // The child pointers belong to the clip, so nothing may touch loading once it is gone.
    if (!clip_.get())
        return;
    clip_.addToFront(main_);
    place(0, 0);
    // call_stop leaves stat alone, so a start after a completed one skips the loading animation.
    if (stat != STAT_SHOWN) {
        loading->visible = true;
        loading->play();
    }
    adZengamen->_start();
}

void Appjisha::_complete()
{
    if (clip_.get()) {
        loading->visible = false;
        loading->stop();
    }
    stat = STAT_SHOWN;
    place(0, 0);
}

void Appjisha::_error() { stat = STAT_FAILED; }

void Appjisha::call_stop(int flag)
{
    place(-3000, -3000);
    adZengamen->_stop();
    // Told last, when the clip and the web view are already put away.
    main_.call_appJisha_stop(flag != 0);
}

/*
 * Moves a pool of sushi pictures between two markers read from the layout. The constructor fills
 * the pool once; from then on the same containers are hidden and reused. Each play_loop scrolls
 * the background, may bring one idle container back at the start, and retires those that pass the
 * end, while pickSushi retires one early. The active flag alone tells whether a container is idle,
 * so setRandomSushi and free change it together with the number and the visibility.
 */
#include "title/KisekaeSushiBelt.h"

#include "platform/Bitmap.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyUtil.h"
#include "state/Pro.h"
#include "state/StatesManager.h"
#include "title/TitleLibrary.h"

#include <cmath>
#include <cstdlib>

KisekaeSushiBelt::KisekaeSushiBelt()
{
    rt::SymbolLibrary& lib = TitleLibrary::get();
    lib.populate(*this, "KisekaeSushiBelt");
    if (MCFactory* f = MCFactory::getInstance())
        bitmapDataMaster_ = f->bitmapDataMaster();
    if (Main* m = Main::getInstance(); m && m->stm)
        newestSushiNo = m->stm->states().newestSushiNo();

    auto& start = rt::child(*this, "start_marker");
    auto& end = rt::child(*this, "end_marker");
    startX = static_cast<int32_t>(std::trunc(start.x));
    endX = static_cast<int32_t>(std::trunc(end.x));
    removeChild(start);
    removeChild(end);
    muki = startX < endX ? MUKI_RIGHT : MUKI_LEFT;
    CONTAINER_NUM = containerNum(startX, endX);

    for (uint32_t i = 0; i < CONTAINER_NUM; ++i) {
        rt::MovieClip& mc = addChild(lib.create("KisekaeBeltContainer"));
        if (mc.numChildren() > 0)
            mc.removeChildAt(0);
        BeltContainer c;
        c.mc = &mc;
        c.picture = &mc.addChildAt(std::make_unique<rt::Bitmap>(nullptr, true), 0);
        mc.x = startX + static_cast<double>(CONTAINER_KANKAKU) * i;
        mc.y = 0;
        containers_.push_back(c);
        setRandomSushi(containers_.back());
    }
    haikei_ = &rt::child(*this, "haikei");
    haikeiHomeX_ = haikei_->x;
}

uint32_t KisekaeSushiBelt::containerNum(int32_t from, int32_t to)
{
    // One container for each full 90 units plus one: from 0 to 400 gives 400 / 90 + 1 = 5. The
    // 64-bit subtraction keeps far-apart markers from overflowing.
    return static_cast<uint32_t>(std::abs(static_cast<int64_t>(to) - from) / CONTAINER_KANKAKU + 1);
}

void KisekaeSushiBelt::setRandomSushi(BeltContainer& c)
{
    c.active = true;
    c.sushiNo = MyUtil::xGetRandom(Pro::MERGE_LV_MIN, newestSushiNo);
    c.picture->bitmapData = bitmapDataMaster_ ? bitmapDataMaster_->getSushiBd(c.sushiNo) : nullptr;
    c.picture->smoothing = true;
    double w = c.picture->bitmapData ? c.picture->bitmapData->width() : 0;
    double h = c.picture->bitmapData ? c.picture->bitmapData->height() : 0;
    // Half the size back centres the picture on the container's origin, the point pickSushi
    // measures to.
    c.picture->x = -w / 2;
    c.picture->y = -h / 2;
    c.mc->visible = true;
}

void KisekaeSushiBelt::free(BeltContainer& c)
{
    c.active = false;
    c.sushiNo = -1;
    c.mc->visible = false;
}

void KisekaeSushiBelt::play_loop()
{
    // After 18 frames the shift is 90, so the next call goes home before moving on, and the
    // repeating picture shows no jump.
    double off = std::trunc(haikeiHomeX_ - haikei_->x);
    if (off * off >= static_cast<double>(CONTAINER_KANKAKU) * CONTAINER_KANKAKU)
        haikei_->x = haikeiHomeX_;
    haikei_->x += DEF_PER_FRAME * muki;

    // 18 frames at 5 units make the 90-unit gap. With no idle container the turn is skipped and
    // the count starts again.
    if (frameCount >= SET_INTERVAL_FRAMES) {
        frameCount = 0;
        for (BeltContainer& c : containers_)
            if (!c.active) {
                setRandomSushi(c);
                c.mc->x = startX;
                break;
            }
    }
    ++frameCount;

    for (BeltContainer& c : containers_) {
        if (!c.active)
            continue;
        c.mc->x += DEF_PER_FRAME * muki;
        if ((muki == MUKI_RIGHT && c.mc->x > endX) || (muki == MUKI_LEFT && c.mc->x < endX))
            free(c);
    }
}

int32_t KisekaeSushiBelt::pickSushi(int32_t px, int32_t py)
{
    for (BeltContainer& c : containers_) {
        if (!c.active)
            continue;
        double dx = std::trunc(c.mc->x - px);
        double dy = std::trunc(c.mc->y - py);
        if (dx * dx + dy * dy <= static_cast<double>(SUSHI_PICK_RADIUS) * SUSHI_PICK_RADIUS) {
            // Copied first, because free resets the number to -1.
            int32_t no = c.sushiNo;
            free(c);
            return no;
        }
    }
    return -1;
}

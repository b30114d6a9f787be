/*
 * Holds what the quiz question panels share: a seeded choice order, pictures centred on a spot,
 * button and release listeners, and the one-time commit of an answer. A holder from
 * takePictureHolder carries its spot, which setPicture uses for each later picture. Listeners go
 * through the shared managers and check a life token before calling back; removeAllInput takes
 * them off again.
 */
#include "quiz/QuizFormat.h"

#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/MyFuncs.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

#include <cmath>

QuizFormat::QuizFormat()
{
    main = Main::getInstance();
    if (main) {
        pro = main->pro;
        buttonManager = main->buttonManager.get();
        bitmapDataMaster = main->bitmapDataMaster;
        myClickManager = main->myClickManager.get();
    }
}

QuizFormat::~QuizFormat() = default;

void QuizFormat::build(const std::string& symbol) { QuizLibrary::get().populate(*this, symbol); }

std::vector<std::int32_t> QuizFormat::shuffle(std::int32_t no, std::vector<std::int32_t> list, std::int64_t key)
{
    // The product is reduced by wrapping, as a two's-complement 32-bit integer.
    auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(no * key)));
    // One draw serves all the picks; each takes it modulo the number of entries left. With v = 7.3
    // and the list 1, 2, 3, 4 the indexes are 3, 1, 1 and 0, which gives the order 4, 2, 3, 1.
    double v = MyFuncs::getSeedRandom(seed) * 10;
    std::vector<std::int32_t> order;
    while (!list.empty()) {
        double m = static_cast<double>(list.size());
        auto index = static_cast<std::size_t>(std::trunc(std::fmod(v, m)));
        order.push_back(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return order;
}

namespace {

// A bitmap that remembers the spot it is centred on.
class PictureHolder : public rt::Bitmap {
public:
    explicit PictureHolder(rt::Point spot) : spot(spot) { smoothing = true; }
    rt::Point spot;
};

} // namespace

rt::Bitmap& QuizFormat::takePictureHolder(rt::DisplayObjectContainer& holder)
{
    // The library never builds the placeholder; only its spot is left.
    rt::Point spot = rt::dummySpot(holder, PICTURE_SPOT);
    // Index 0 puts the picture behind the holder's other children.
    return holder.addChildAt(std::make_unique<PictureHolder>(spot), 0);
}

void QuizFormat::setPicture(rt::Bitmap& holder, std::shared_ptr<rt::BitmapData> picture)
{
    holder.bitmapData = std::move(picture);
    holder.smoothing = true;
    // A bitmap that is not a PictureHolder is centred on 0, 0. With a spot of 50, 40 a picture of
    // 60 by 30 lands at 20, 25.
    rt::Point spot{};
    if (auto* p = dynamic_cast<PictureHolder*>(&holder))
        spot = p->spot;
    // A null picture empties the holder and leaves its position as it was.
    if (holder.bitmapData) {
        holder.x = spot.x - holder.bitmapData->width() / 2.0;
        holder.y = spot.y - holder.bitmapData->height() / 2.0;
    }
}

void QuizFormat::setSushiPicture(rt::Bitmap& holder, std::int32_t sushiNo)
{
    setPicture(holder, bitmapDataMaster ? bitmapDataMaster->getSushiBd(sushiNo) : nullptr);
}

void QuizFormat::setShiirePicture(rt::Bitmap& holder, std::int32_t sushiNo)
{
    setPicture(holder, bitmapDataMaster ? bitmapDataMaster->getShiireBd(sushiNo) : nullptr);
}

void QuizFormat::registButton(rt::DisplayObject& button, std::function<void()> onTap)
{
    if (!buttonManager)
        return;
    // The manager holds the callback, which could outlast this panel; once the token has expired,
    // onTap is not run.
    std::weak_ptr<void> life = lifeToken();
    buttonManager->regist(
        &button,
        [life, onTap = std::move(onTap)](rt::Event&) {
            if (!life.expired())
                onTap();
        },
        "click", 0.9);
}

void QuizFormat::unregistButton(rt::DisplayObject& button)
{
    if (buttonManager)
        buttonManager->removeEventListenerMC(&button);
}

bool QuizFormat::commit()
{
    // While _answered is set, further calls return false and make no sound, so a caller that acts
    // on true handles an answer once.
    if (_answered)
        return false;
    playSE(SOUND_ID::SYSTEM_BUTTON);
    _answered = true;
    return true;
}

void QuizFormat::setInput(bool on, bool panelToo)
{
    // This covers what lies inside the panel; the panel's own mouse input changes only with
    // panelToo.
    mouseChildren = on;
    if (panelToo)
        mouseEnabled = on;
}

void QuizFormat::playSE(std::int32_t id)
{
    if (main && main->soundMaster_capsule)
        main->soundMaster_capsule->playSE(id);
}

void QuizFormat::stopAt(rt::DisplayObject& clip, const std::string& label)
{
    if (auto* mc = dynamic_cast<rt::MovieClip*>(&clip))
        mc->gotoAndStop(label);
}

void QuizFormat::showResultMark(rt::DisplayObject& mark)
{
    mark.visible = true;
    stopAt(mark, isCorrect() ? "FRAME_CORRECT" : "FRAME_INCORRECT");
}

void QuizFormat::setOk(rt::MovieClip& ok, bool on)
{
    ok.mouseEnabled = on;
    ok.gotoAndStop(on ? "FRAME_ON" : "FRAME_OFF");
}

void QuizFormat::listenToRelease(std::function<void()> onRelease)
{
    // A panel that is not on a stage falls back to the current one; with neither, no listener is
    // set.
    rt::Stage* s = stage() ? stage() : rt::Stage::current();
    if (!s || !myClickManager)
        return;
    // Remembered so that the listener comes off the stage it was put on, even when the panel has
    // left it; the weak reference allows for a stage that is gone.
    releaseStage_ = rt::WeakRef<rt::Stage>(s);
    std::weak_ptr<void> life = lifeToken();
    myClickManager->addEventListenerUP(*s, [life, onRelease = std::move(onRelease)](rt::Event&) {
        if (!life.expired())
            onRelease();
    });
}

void QuizFormat::stopListeningToRelease()
{
    if (rt::Stage* s = releaseStage_.get(); s && myClickManager)
        myClickManager->removeEventListener(*s);
    releaseStage_.reset();
}

void QuizFormat::removeAllInput()
{
    if (buttonManager)
        buttonManager->removeEventListenerAll(this);
    if (myClickManager)
        myClickManager->removeEventListenerAll(*this);
    // The release listener sits on the stage, not on this panel, so it needs its own removal.
    stopListeningToRelease();
}

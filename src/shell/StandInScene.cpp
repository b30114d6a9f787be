/*
 * Builds a heading and a column of buttons in the constructor, and turns clicks into scene
 * switches or actions. A click only stores its request in pending_ or pendingAction_; onFrame()
 * carries it out in the next frame step, so nothing happens while the frame handler is
 * unsubscribed. _start() sets up adverts, music and buttons before it subscribes.
 */
#include "shell/StandInScene.h"

#include "ads/AdManager.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "sound/SoundMaster_capsule.h"

namespace {
std::unique_ptr<rt::TextField> label(const std::string& text, double size, uint32_t colour, double width)
{
    auto tf = std::make_unique<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.color = colour;
    f.bold = true;
    f.align = rt::TextAlign::Center;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(width, size * 1.6);
    tf->setText(text);
    tf->mouseEnabled = false;
    return tf;
}
} // namespace

StandInScene::StandInScene(std::string heading, uint32_t colour, std::vector<Link> links, int musicId, bool interstitialsOn)
    : main_(Main::getInstance()), musicId_(musicId), interstitialsOn_(interstitialsOn)
{
    graphics.beginFill(colour);
    graphics.drawRect(-200, -200, 1040, 1520);
    graphics.endFill();
    auto& title = addChild(label(heading, 56, 0x5A3420, 600));
    title.x = 20;
    title.y = 300;
    // Each y is a button's centre: three links sit at 560, 680 and 800, and with a height of 84
    // that leaves gaps of 36.
    double y = 560;
    for (auto& l : links) {
        auto b = std::make_unique<rt::Sprite>();
        b->name = "btn_" + l.label;
        b->graphics.lineStyle(4, 0x7A4A2A);
        b->graphics.beginFill(0xFFFFFF);
        b->graphics.drawRoundRect(-170, -42, 340, 84, 40);
        b->graphics.endFill();
        b->x = 320;
        b->y = y;
        auto& text = b->addChild(label(l.label, 32, 0xE8663D, 340));
        text.x = -170;
        text.y = -26;
        buttons_.emplace_back(&addChild(std::move(b)), l);
        y += 120;
    }
}

StandInScene::~StandInScene() { unsubscribe(); }

void StandInScene::_start()
{
    if (main_ && main_->adManager) {
        main_->adManager->setHouchiOn(interstitialsOn_);
        main_->adManager->setChudanFukkiOn(interstitialsOn_);
        startAdverts();
    }
    if (main_ && main_->soundMaster_capsule)
        main_->soundMaster_capsule->playFadeBGM(musicId_);
    if (main_ && main_->buttonManager)
        for (auto& [b, link] : buttons_) {
            // The callback keeps a pointer into buttons_, which stays valid because the vector is
            // filled only in the constructor; adding links later could move the elements.
            const Link* l = &link;
            main_->buttonManager->regist(
                b,
                [this, l](rt::Event&) {
                    pending_ = l->target;
                    pendingAction_ = l->target ? nullptr : l->action;
                },
                "click", 0.9);
        }
    subscribe();
}

void StandInScene::startAdverts() { main_->adManager->showFooter(); }

// Must run before _delete(), which clears main_; after that the button callbacks, which hold this
// scene, could no longer be taken off.
void StandInScene::_remove()
{
    unsubscribe();
    if (main_ && main_->buttonManager)
        for (auto& [b, link] : buttons_)
            main_->buttonManager->removeEventListenerMC(b);
}

void StandInScene::_delete() { main_ = nullptr; }

void StandInScene::subscribe()
{
    // _start(), _fukki() and _active() may all come here, so the id check keeps it to one handler.
    // Without a current stage the id stays 0 and a later call tries again.
    if (!frameHandler_)
        if (auto* s = rt::Stage::current())
            frameHandler_ = s->addFrameHandler([this] { onFrame(); }, *this);
}

void StandInScene::unsubscribe()
{
    if (frameHandler_)
        if (auto* s = rt::Stage::current())
            s->removeFrameHandler(frameHandler_);
    frameHandler_ = 0;
}

void StandInScene::onFrame()
{
    play_loop();
    if (pendingAction_) {
        // Moved out and cleared before the call, so the action runs once and may set a new
        // pendingAction_ for the next frame.
        auto action = std::move(pendingAction_);
        pendingAction_ = nullptr;
        action();
    }
    if (!pending_ || !main_ || !main_->sceneController)
        return;
    const SceneClass* target = pending_;
    // The request is cleared and the frame handler dropped before toScene(), so this scene cannot
    // ask for the same switch twice.
    pending_ = nullptr;
    unsubscribe();
    main_->sceneController->toScene(*target);
}

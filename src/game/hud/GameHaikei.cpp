/*
 * Shows one of five background pictures in a holder at a fixed offset. Construction finds the
 * settings, puts the holder in and calls update, which can be called again after the setting
 * changes.
 */
#include "game/hud/GameHaikei.h"

#include "game/ScenePieces.h"
#include "platform/Bitmap.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

#include <algorithm>
#include <string>

GameHaikei::GameHaikei(StatesManager* stm) : stm_(stm)
{
    if (!stm_ && Main::getInstance())
        stm_ = Main::getInstance()->stm;
    ScenePieces::get().populate(*this, "GameHaikei");
    // The layout's first child only stands in for the picture.
    if (numChildren() > 0)
        removeChildAt(0);
    holder_ = &addChild(std::make_unique<rt::Sprite>());
    holder_->x = HOLDER_X;
    holder_->y = HOLDER_Y;
    mouseEnabled = false;
    mouseChildren = false;
    update();
}

void GameHaikei::update()
{
    // The old picture leaves first, so the holder has at most one.
    if (picture_) {
        holder_->removeChild(*picture_);
        picture_ = nullptr;
    }
    int32_t no = stm_ ? stm_->states().settingHaikeiNo() : TYPE_DEFAULT;
    // A setting of 7 shows picture 4, and -2 shows picture 0.
    no = std::clamp(no, 0, TYPE_NUM - 1);
    rt::SymbolLibrary& lib = ScenePieces::get();
    std::string name = "IMG_HAIKEI" + std::to_string(no);
    // Without the symbol an empty bitmap goes in.
    auto bm = std::make_unique<rt::Bitmap>(lib.has(name) ? lib.picture(name) : nullptr, true);
    picture_ = &holder_->addChild(std::move(bm));
    shown_ = no;
}

/*
 * Shows the score of a finished round and takes the board through closed, opening, opened and
 * closing. display writes the texts and starts the opening frames; call_opened then reveals the
 * buttons, and call_closed hides the board and returns it to frame 1. The button handlers only
 * raise flags, so a press has no effect until play_loop runs. The buttons respond only after _init
 * has registered them.
 */
#include "lane/pieces/ShariHoudaiScoreBoard.h"

#include "lane/pieces/PieceLibrary.h"
#include "lane/LaneSound.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyUtil.h"
#include "shell/SysUtil.h"

ShariHoudaiScoreBoard::ShariHoudaiScoreBoard() : ShariHoudaiScoreBoard(Services{}) {}

ShariHoudaiScoreBoard::ShariHoudaiScoreBoard(Services services) : s_(std::move(services))
{
    Main* m = Main::getInstance();
    // A service passed in is kept; only an empty one is filled. Without a Main instance
    // buttonManager can stay null, and _init and _remove then do nothing.
    if (!s_.buttonManager && m)
        s_.buttonManager = m->buttonManager.get();
    if (!s_.share)
        s_.share = [](const std::string& text, std::shared_ptr<rt::BitmapData> pic, const std::string& link) {
            SysUtil::openShare(text, std::move(pic), link);
        };
    if (!s_.sharePicture)
        s_.sharePicture = [] {
            // Main is looked up at each call, so a bitmapDataMaster set after this board was built
            // is still found.
            Main* main = Main::getInstance();
            return main && main->bitmapDataMaster ? main->bitmapDataMaster->share_default() : nullptr;
        };
    if (!s_.shareUrl)
        s_.shareUrl = &MyUtil::getShareUrl;

    PieceLibrary::get().populate(*this, "ShariHoudaiScoreBoard");
    share_btn = &rt::child<rt::MovieClip>(*this, "share_btn");
    close_btn = &rt::child<rt::MovieClip>(*this, "close_btn");
    _in = nullptr;
    registerOperation("call_opened", [this] { call_opened(); });
    registerOperation("call_closed", [this] { call_closed(); });
}

ShariHoudaiScoreBoard::~ShariHoudaiScoreBoard() { _remove(); }

void ShariHoudaiScoreBoard::_init()
{
    if (!s_.buttonManager || registered_)
        return;
    // The handlers hold a weak reference, so one that fires after the board is gone does nothing.
    rt::WeakRef<ShariHoudaiScoreBoard> self(this);
    s_.buttonManager->regist(share_btn, [self](rt::Event&) { if (auto* b = self.get()) b->pressShare(); }, "click", 0.9);
    s_.buttonManager->regist(close_btn, [self](rt::Event&) { if (auto* b = self.get()) b->pressClose(); }, "click", 0.9);
    registered_ = true;
}

void ShariHoudaiScoreBoard::_remove()
{
    if (!registered_ || !s_.buttonManager)
        return;
    s_.buttonManager->removeEventListenerMC(share_btn);
    s_.buttonManager->removeEventListenerMC(close_btn);
    registered_ = false;
}

void ShariHoudaiScoreBoard::display(int32_t nigiriCnt, int32_t mergeCnt, bool newFlg)
{
    nigiriCnt_ = nigiriCnt;
    mergeCnt_ = mergeCnt;
    score_ = nigiriCnt + mergeCnt;
    // For 12 and 5 the score is 17 and the detail reads (Sushi: 12 Merges: 5); shareText joins the
    // two without a space.
    detail_ = "(Sushi: " + std::to_string(nigiriCnt) + " Merges: " + std::to_string(mergeCnt) + ")";
    share_btn->visible = false;
    close_btn->visible = false;
    visible = true;
    stat_ = STAT_OPENING;
    gotoAndPlay("FRAME_OPENING");
    // `_in` lives on the frames after 1 only, so its texts are written once it exists.
    _in = &rt::child<rt::MovieClip>(*this, "_in");
    score_text = &rt::child<rt::TextField>(*_in, "score_text");
    detail_text = &rt::child<rt::TextField>(*_in, "detail_text");
    new_mark = &rt::child<rt::MovieClip>(*_in, "new_mark");
    score_text->setText(std::to_string(score_));
    detail_text->setText(detail_);
    new_mark->visible = newFlg;
    if (newFlg)
        new_mark->gotoAndPlay(2);
}

void ShariHoudaiScoreBoard::call_opened()
{
    stat_ = STAT_OPENED;
    share_btn->visible = true;
    close_btn->visible = true;
}

void ShariHoudaiScoreBoard::_close()
{
    stat_ = STAT_CLOSING;
    share_btn->visible = false;
    close_btn->visible = false;
    gotoAndPlay("FRAME_CLOSING");
}

void ShariHoudaiScoreBoard::call_closed()
{
    stat_ = STAT_CLOSED;
    gotoAndStop(1);
    visible = false;
}

// Presses count only in STAT_OPENED, so one made during the opening or closing frames is dropped.
void ShariHoudaiScoreBoard::pressShare() { if (stat_ == STAT_OPENED) shareFlg_ = true; }
void ShariHoudaiScoreBoard::pressClose() { if (stat_ == STAT_OPENED) closeFlg_ = true; }

std::string ShariHoudaiScoreBoard::shareText() const
{
    return "Raining Rice Score：" + std::to_string(score_) + detail_ + "\n" + Main::appName + "\nApps→" + s_.shareUrl() +
           "\n#SUSHI";
}

void ShariHoudaiScoreBoard::play_loop()
{
    // A closed board drops pending presses, so they cannot act on the next display.
    if (stat_ == STAT_CLOSED) {
        shareFlg_ = closeFlg_ = false;
        return;
    }
    // Both flags can be set in one pass: closing starts first and the share still goes out, since
    // score_ and detail_ outlive the closing.
    if (closeFlg_) {
        closeFlg_ = false;
        _close();
    }
    if (shareFlg_) {
        shareFlg_ = false;
        s_.share(shareText(), s_.sharePicture(), s_.shareUrl());
        LaneSound::playSE(LaneSound::SYSTEM_BUTTON);
    }
}

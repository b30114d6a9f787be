/*
 * Declares a score board whose outside services can be replaced through Services. display starts a
 * showing, play_loop carries out what pressShare and pressClose have flagged, and the STAT_ values
 * track the stage in between. _init hooks up the buttons and _remove unhooks them; the destructor
 * calls _remove too.
 */
#pragma once
#include "platform/MovieClip.h"
#include "platform/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ButtonManager;
namespace rt {
class BitmapData;
}

// The result board of Raining Rice time: score, detail, NEW mark, share and close buttons.
class ShariHoudaiScoreBoard : public rt::MovieClip {
public:
    static constexpr int32_t STAT_CLOSED = 0;
    static constexpr int32_t STAT_OPENING = 1;
    static constexpr int32_t STAT_OPENED = 2;
    static constexpr int32_t STAT_CLOSING = 3;

    struct Services {
        ButtonManager* buttonManager = nullptr;
        // The share sheet (text, picture, link); defaults to SysUtil::openShare.
        std::function<void(const std::string&, std::shared_ptr<rt::BitmapData>, const std::string&)> share;
        std::function<std::shared_ptr<rt::BitmapData>()> sharePicture;
        std::function<std::string()> shareUrl;
    };
    ShariHoudaiScoreBoard();
    explicit ShariHoudaiScoreBoard(Services services);
    ~ShariHoudaiScoreBoard() override;

    void _init();
    void _remove();
    void display(int32_t nigiriCnt, int32_t mergeCnt, bool newFlg);
    void call_opened();
    void _close();
    void call_closed();
    void play_loop();

    void pressShare();
    void pressClose();

    int32_t stat() const { return stat_; }
    int32_t score() const { return score_; }
    const std::string& detailText() const { return detail_; }
    std::string shareText() const;

    rt::MovieClip* share_btn = nullptr;
    rt::MovieClip* close_btn = nullptr;
    // Null until the first display, which looks up this clip and the three children below afresh
    // each time.
    rt::MovieClip* _in = nullptr;
    rt::TextField* score_text = nullptr;
    rt::TextField* detail_text = nullptr;
    rt::MovieClip* new_mark = nullptr;

private:
    Services s_;
    int32_t stat_ = STAT_CLOSED;
    int32_t nigiriCnt_ = 0, mergeCnt_ = 0, score_ = 0;
    std::string detail_;
    // Set by presses and cleared by play_loop; several presses before one pass count once.
    bool shareFlg_ = false, closeFlg_ = false;
    bool registered_ = false;
};

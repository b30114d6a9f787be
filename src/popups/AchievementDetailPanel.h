#pragma once
#include "platform/MovieClip.h"
#include "popups/HolderPicture.h"

#include <cstdint>
#include <string>

class ButtonManager;
namespace rt {
class TextField;
}

// The detail of one unlocked achievement in the book: its picture, "12.name", what it asks, and
// its share and image-share buttons. The buttons take taps whenever the panel shows; the book
// steps the panel every frame.
class AchievementDetailPanel : public rt::MovieClip {
public:
    static inline const std::string SYMBOL = "AchievementDetailPanel";

    AchievementDetailPanel();
    ~AchievementDetailPanel() override;

    void _init();
    void _remove();
    void _update(std::int32_t no);
    void play_loop();

    // The share text of the achievement shown: the title first, then its number and name.
    std::string shareText() const;
    std::int32_t no() const { return no_; }
    const std::string& achievementName() const { return name_; }
    bool instaAllowed() const { return instaAllowed_; }
    const HolderPicture& picture() const { return picture_; }

    rt::TextField& title_text;
    rt::TextField& detail_text;
    rt::DisplayObjectContainer& icon;
    rt::DisplayObject& lock_mc;
    rt::DisplayObject& share_btn;
    rt::DisplayObject& insta_btn;

private:
    void playButtonSound();

    HolderPicture picture_;
    rt::WeakRef<ButtonManager> buttonManager_;
    std::int32_t no_ = -1;
    std::string name_;
    std::string detail_;
    bool instaAllowed_;
    bool shareBtnFlg_ = false;
    bool instaBtnFlg_ = false;
};

#pragma once
#include "popups/GamePop.h"

#include <array>
#include <cstdint>

class AchievementDetailPanel;
class AchievementIcon;

// The achievement book: three pages of 29 icons (page p, slot i: achievement (p - 1) x 29 + i),
// a detail panel for an unlocked one that was touched, with its share buttons, and, once the
// ending was seen, the button that plays it again. Page, selection and panel stay as they were
// between showings. The page buttons, the ending button and the title logo do not slide.
class AchievementPop : public GamePop {
public:
    static constexpr std::int32_t ICON_NUM = 29;
    static constexpr std::int32_t PAGE_MIN = 1;
    static constexpr std::int32_t PAGE_MAX = 3;

    AchievementPop(Main* main, rt::DisplayObjectContainer* scene);
    ~AchievementPop() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    std::int32_t pageNo() const { return pageNo_; }
    // Shows that page, held to 1 .. 3.
    void setPageNo(std::int32_t pageNo);
    std::int32_t selectAchievementNo() const { return selectAchievementNo_; }
    AchievementIcon& icon(std::int32_t slot) const { return *icons_[static_cast<std::size_t>(slot)]; }
    AchievementDetailPanel& detailPanel() const { return detailPanel_; }

protected:
    void call_opened() override;

private:
    void updatePage();
    void updateSelect();
    void turnPage(std::int32_t step);
    void onIconOver(std::int32_t slot);
    std::int32_t achievementNum() const;

    std::array<AchievementIcon*, ICON_NUM> icons_{};
    AchievementDetailPanel& detailPanel_;
    rt::DisplayObjectContainer& endBtn_;
    rt::DisplayObject& endNewMark_;
    rt::DisplayObject& nextBtn_;
    rt::DisplayObject& prevBtn_;
    std::int32_t pageNo_ = PAGE_MIN;
    std::int32_t selectAchievementNo_ = -1;
    bool closeBtnFlg_ = false;
    bool nextBtnFlg_ = false;
    bool prevBtnFlg_ = false;
    bool iconDownFlg_ = false;
    bool endBtnFlg_ = false;
};

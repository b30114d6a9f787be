/*
 * Declares the connect panel, whose state comes in two parts. The lasting part is the two number
 * arrays and the lines between them, all addressed by position from 0 to LINE_NUM - 1. The passing
 * part is the drag: a direction and one index for each column, cleared on release.
 */
#pragma once
#include "quiz/QuizFormat.h"

#include <array>

namespace rt {
class Shape;
class Stage;
}
class SoundMaster_capsule;

// "Connect the Sushi": three ingredients in record order and the same three sushi shuffled; the
// player draws a line from each ingredient to its sushi, dragging either way between their
// connection points, and commits the three lines with ok.
class QuizFormatShiire : public QuizFormat {
public:
    static constexpr std::int32_t LINE_NUM = 3;
    // The direction tells which index is the fixed start of the drag; the other one follows the
    // pointer.
    static constexpr std::int32_t SELECT_TYPE_NONE = 0;
    static constexpr std::int32_t SELECT_TYPE_SHIIRE_TO_SUSHI = 1;
    static constexpr std::int32_t SELECT_TYPE_SUSHI_TO_SHIIRE = 2;
    static constexpr std::uint32_t LINE_COLOR = 0x1899D6;
    static constexpr double LINE_WIDTH = 5;
    static constexpr double DOT_RADIUS = 6;

    QuizFormatShiire();

    void _init() override;
    void _remove() override;
    void _reload(const Quiz& data) override;
    void play_loop() override;
    bool isCorrect() override;
    void displayResult() override;

    const std::array<std::int32_t, LINE_NUM>& shiireNos() const { return shiireNos_; }
    const std::array<std::int32_t, LINE_NUM>& sushiNos() const { return sushiNos_; }
    const std::array<std::int32_t, LINE_NUM>& selectNos() const { return selectNos_; }
    std::int32_t selectType() const { return selectType_; }
    const rt::Shape& shape() const { return *shape_; }

private:
    void onPress(rt::Event& e);
    void onOverShiire(std::int32_t k);
    void onOverSushi(std::int32_t j);
    void onRelease();
    void onOk();
    void drawLines();
    rt::Point pointOf(const rt::DisplayObject& terminal) const;
    // False as well when the panel is not on a stage.
    bool pointerInside(const rt::DisplayObject& terminal) const;
    void drawDot(rt::Point p);
    void drawLine(rt::Point from, rt::Point to);

    std::array<rt::DisplayObject*, LINE_NUM> terminalsL{};
    std::array<rt::DisplayObject*, LINE_NUM> terminalsR{};
    std::array<rt::Bitmap*, LINE_NUM> shiireBitmaps{};
    std::array<rt::Bitmap*, LINE_NUM> sushiBitmaps{};
    // Owned by the display list, like the other child pointers here; this class never deletes
    // them.
    rt::Shape* shape_ = nullptr;
    rt::MovieClip* ok_btn = nullptr;
    rt::DisplayObject* result_mark = nullptr;
    std::array<std::int32_t, LINE_NUM> shiireNos_{};
    std::array<std::int32_t, LINE_NUM> sushiNos_{};
    // Indexed by ingredient position, holding a sushi position or -1: {2, -1, 0} joins ingredient
    // 0 to sushi 2 and ingredient 2 to sushi 0.
    std::array<std::int32_t, LINE_NUM> selectNos_{-1, -1, -1};
    // Both are -1 between drags; a line is stored only if both are set at the release.
    std::int32_t selectShiireIndex = -1;
    std::int32_t selectSushiIndex = -1;
    std::int32_t selectType_ = SELECT_TYPE_NONE;
};

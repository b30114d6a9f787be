#pragma once
#include "quiz/QuizPopUp.h"

#include <array>
#include <memory>
#include <string>

class Tab;

// The course choice: one toggle and one row per unlocked course (with its cleared mark and, on
// the first opening after an unlock, a notice mark), and the way to the reset of all courses.
// Closing on another course saves the choice and shows that course's due question.
class QuizSettingPop : public QuizPopUp {
public:
    static inline const std::string EVENT_RESET_ALL = "EVENT_RESET_ALL";
    static constexpr std::int32_t Q_LV_NUM = 6;

    QuizSettingPop(Main* main, rt::DisplayObjectContainer* parent);
    ~QuizSettingPop() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;

    std::int32_t selectNo = 0;
    Tab& selectTab() const { return *selectTab_; }
    rt::MovieClip& selectMark(std::int32_t i) const { return *selectMarks[static_cast<std::size_t>(i)]; }
    rt::MovieClip& row(std::int32_t i) const { return *rows[static_cast<std::size_t>(i)]; }

protected:
    void handleFlags() override;

private:
    std::array<rt::MovieClip*, Q_LV_NUM> selectMarks{};
    std::array<rt::MovieClip*, Q_LV_NUM> rows{};
    std::array<rt::DisplayObject*, Q_LV_NUM> rowClearMarks{};
    std::array<rt::MovieClip*, Q_LV_NUM> rowInfoMarks{};
    rt::DisplayObject* reset_btn = nullptr;
    std::unique_ptr<Tab> selectTab_;
    rt::ListenerId tabListener_ = 0;
    bool resetBtnFlg = false;
};

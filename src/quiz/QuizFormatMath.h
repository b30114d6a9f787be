#pragma once
#include "quiz/QuizFormat.h"

#include <array>

// "Sushi Math": two copies of one sushi and a question mark where their merge goes; the player
// picks one of four sushi ("A" to "D"), may change the pick, and commits it with ok.
class QuizFormatMath : public QuizFormat {
public:
    static constexpr std::int32_t SELECTS_NUM = 4;

    QuizFormatMath();

    void _init() override;
    void _remove() override;
    void _reload(const Quiz& data) override;
    bool isCorrect() override;
    void displayResult() override;

    const std::array<std::int32_t, SELECTS_NUM>& selectSushiNos() const { return selectSushiNos_; }
    std::int32_t answerNo() const { return answerNo_; }

private:
    void onSelect(std::int32_t i);
    void onOk();
    void displayAnswer();

    rt::DisplayObject* sushi = nullptr;
    rt::DisplayObject* hatena_icon = nullptr;
    rt::DisplayObject* ok_btn = nullptr;
    rt::DisplayObject* result_mark = nullptr;
    rt::Bitmap* sushiBitmap = nullptr;
    rt::Bitmap* parentSushiBitmap0 = nullptr;
    rt::Bitmap* parentSushiBitmap1 = nullptr;
    std::array<rt::MovieClip*, SELECTS_NUM> selects{};
    std::array<rt::Bitmap*, SELECTS_NUM> selectSushiBitmaps{};
    std::int32_t sushiNo = 0;
    std::array<std::int32_t, SELECTS_NUM> selectSushiNos_{};
    std::int32_t answerNo_ = 0;
};

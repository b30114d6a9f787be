#pragma once
#include "quiz/QuizFormat.h"

#include <array>

namespace rt {
class TextField;
}

// "Guess the Sushi": one sushi as a silhouette and three names; the first name tapped is the
// answer. Tapping the silhouette opens the hint, its number.
class QuizFormatSilhouette : public QuizFormat {
public:
    static constexpr std::int32_t SELECTS_NUM = 3;

    QuizFormatSilhouette();

    void _init() override;
    void _remove() override;
    void _reload(const Quiz& data) override;
    bool isCorrect() override;
    void displayResult() override;

    const std::array<std::int32_t, SELECTS_NUM>& selectSushiNos() const { return selectSushiNos_; }
    std::int32_t answerNo() const { return answerNo_; }

private:
    void onHint();
    void onSelect(std::int32_t i);

    rt::MovieClip* sushi = nullptr;
    rt::Bitmap* sushiBitmap = nullptr;
    rt::DisplayObject* number_mc = nullptr;
    rt::TextField* number_text = nullptr;
    rt::DisplayObject* hint_mc = nullptr;
    std::array<rt::MovieClip*, SELECTS_NUM> selects{};
    std::array<rt::DisplayObject*, SELECTS_NUM> resultMarks{};
    std::int32_t sushiNo = 0;
    std::array<std::int32_t, SELECTS_NUM> selectSushiNos_{};
    std::int32_t answerNo_ = 0;
};

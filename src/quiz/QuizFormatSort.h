#pragma once
#include "quiz/QuizFormat.h"

#include <array>
#include <memory>

namespace rt {
class Stage;
class TextField;
}
class DragContainer;
class MCFactory;

// "Sushi Sort": four sushi in a row, shuffled and without numbers; the player drags them into
// ascending order (lowest left) and commits the order with ok, which may be tapped at once.
class QuizFormatSort : public QuizFormat {
public:
    static constexpr std::int32_t SUSHI_NUM = 4;
    // The held sushi is put this far above the finger when it is picked up.
    static constexpr double PICK_OFFSET_Y = 25;

    QuizFormatSort();
    ~QuizFormatSort() override;

    void _init() override;
    void _remove() override;
    void _reload(const Quiz& data) override;
    void play_loop() override;
    bool isCorrect() override;
    void displayResult() override;

    const std::array<std::int32_t, SUSHI_NUM>& sushiNos() const { return sushiNos_; }
    std::int32_t selectIndex() const { return selectIndex_; }
    std::int32_t insertIndex() const { return insertIndex_; }
    DragContainer& dragContainer() const { return *dragContainer_; }

private:
    void onPickUp(rt::Event& e);
    void onDrop();
    void onOk();
    void displaySushiMCs();

    MCFactory* mcFactory = nullptr;
    std::array<rt::MovieClip*, SUSHI_NUM> sushiMCs{};
    std::array<rt::DisplayObject*, SUSHI_NUM> numberMCs{};
    std::array<rt::TextField*, SUSHI_NUM> numberTexts{};
    std::array<rt::Bitmap*, SUSHI_NUM> sushiBitmaps{};
    rt::MovieClip* ok_btn = nullptr;
    rt::DisplayObject* result_mark = nullptr;
    DragContainer* dragContainer_ = nullptr;
    std::array<std::int32_t, SUSHI_NUM> sushiNos_{};
    std::int32_t selectIndex_ = -1;
    std::int32_t insertIndex_ = -1;
};

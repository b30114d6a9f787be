#pragma once
#include "platform/MovieClip.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class Stage;
}
class BitmapDataMaster;
class ButtonManager;
class Main;
class MyClickManager;
class Pro;
class Quiz;

// The common base of the four question panels of the quiz screen. The scene hands the panel the
// question record, steps it while the question is open, polls `isAnswered`, asks `isCorrect` once
// and has the outcome shown; a panel counts and saves nothing itself.
class QuizFormat : public rt::MovieClip {
public:
    // The spot a picture holder's editor placeholder marks; the picture is centred on it.
    static inline const std::string PICTURE_SPOT = "picture_dummy";

    QuizFormat();
    ~QuizFormat() override;

    virtual void _init() {}
    virtual void _remove() {}
    virtual void _reload(const Quiz& /*data*/) {}
    virtual void play_loop() {}
    virtual bool isCorrect() { return false; }
    virtual void displayResult() {}
    bool isAnswered() const { return _answered; }
    bool isHintReleased() const { return _hintReleased; }

    // The seeded choice shuffle: the display order of a record's sushi numbers for its `no` and
    // shuffle key.
    static std::vector<std::int32_t> shuffle(std::int32_t no, std::vector<std::int32_t> list, std::int64_t key);

protected:
    // Fills the panel from its library symbol.
    void build(const std::string& symbol);
    // Puts an empty bitmap holder in place of the holder's placeholder and returns it.
    static rt::Bitmap& takePictureHolder(rt::DisplayObjectContainer& holder);
    // The picture, smoothed and centred on the placeholder's spot; none empties the holder.
    static void setPicture(rt::Bitmap& holder, std::shared_ptr<rt::BitmapData> picture);
    void setSushiPicture(rt::Bitmap& holder, std::int32_t sushiNo);
    void setShiirePicture(rt::Bitmap& holder, std::int32_t sushiNo);
    // A "click" button with the press scale 0.9 whose handler runs while the panel lives.
    void registButton(rt::DisplayObject& button, std::function<void()> onTap);
    void unregistButton(rt::DisplayObject& button);
    // The committing tap: ignored once answered, else the button sound and the answer.
    bool commit();
    // Pointer input of the panel's children (the silhouette and math panels) or of the whole
    // panel (the connect and sort panels).
    void setInput(bool on, bool panelToo);
    void playSE(std::int32_t id);
    static void stopAt(rt::DisplayObject& clip, const std::string& label);
    // The result mark: shown at the label of the outcome.
    void showResultMark(rt::DisplayObject& mark);
    // An ok button that takes the pointer at "FRAME_ON" and is greyed without it at "FRAME_OFF".
    static void setOk(rt::MovieClip& ok, bool on);
    // Whether the choice at answerNo (in range) is the answer.
    template <std::size_t N>
    static bool isChosen(const std::array<std::int32_t, N>& choices, std::int32_t answerNo, std::int32_t answer)
    {
        return answerNo >= 0 && answerNo < static_cast<std::int32_t>(N) && choices[static_cast<std::size_t>(answerNo)] == answer;
    }
    // Every pointer release anywhere on the stage, 1 ms after it, until stopListeningToRelease.
    void listenToRelease(std::function<void()> onRelease);
    void stopListeningToRelease();
    // Drops the buttons and pointer callbacks of the panel and below it and the release callback.
    void removeAllInput();

    Main* main = nullptr;
    Pro* pro = nullptr;
    ButtonManager* buttonManager = nullptr;
    BitmapDataMaster* bitmapDataMaster = nullptr;
    MyClickManager* myClickManager = nullptr;
    bool _answered = false;
    bool _hintReleased = false;

private:
    rt::WeakRef<rt::Stage> releaseStage_;
};

#pragma once
#include "platform/MovieClip.h"
#include "shell/IFScene.h"
#include "shell/SceneClass.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class TextField;
}
class ButtonManager;
class Main;
class MyClickManager;
class PopUpManager;
class Quiz;
class MathQuiz;
class ShiireQuiz;
class SilhouetteQuiz;
class SortQuiz;
class QuizFormat;
class QuizChallengeMeter;
class QuizLifeDisplay;
class QuizSettingPop;
class SoundMaster_capsule;
class States;
class StatesManager;

// The quiz screen: one question of the current course. Every next question, course change and
// reset is a new scene, so each screen starts from the saved progress. The course tables and the
// question generator are class-level: a question is a pure function of course and number.
class QuizScene : public rt::MovieClip, public IFScene {
public:
    static constexpr std::uint32_t Q_LV_NUM = 6;
    static const std::array<std::string, Q_LV_NUM> QLV_NAME;
    static constexpr int SUSHI_RANGE_INDEX_MIN = 0;
    static constexpr int SUSHI_RANGE_INDEX_MAX = 1;
    static constexpr std::array<std::array<std::int32_t, 2>, Q_LV_NUM> SUSHI_RANGE_AT_QLV{
        {{1, 20}, {1, 50}, {1, 96}, {1, 200}, {1, 252}, {1, 252}}};

    static constexpr std::int32_t Q_TYPE_SILHOUETTE = 0;
    static constexpr std::int32_t Q_TYPE_MATH = 1;
    static constexpr std::int32_t Q_TYPE_SHIIRE = 2;
    static constexpr std::int32_t Q_TYPE_SORT = 3;
    static const std::array<std::string, 4> Q_TYPE_NAME_ARRAY;

    static constexpr std::int32_t STAT_QUESTION = 0;
    static constexpr std::int32_t STAT_ANSWER = 1;

    // A course is unlocked once the newest sushi reaches the upper end of its range.
    static bool isUnlocked(std::uint32_t qLv, std::int32_t newestSushiNo);
    static bool isAnyUnlocked(std::int32_t newestSushiNo) { return isUnlocked(0, newestSushiNo); }
    // The name of the highest cleared course, "" when none is cleared (the title's quiz button).
    static std::string highestClearedName(const States& s);
    // An unlocked course whose unlock has not been shown yet (the title's notice mark).
    static bool hasUnshownUnlock(const States& s);
    static std::int32_t challengeQCount(std::uint32_t qLv);
    static std::int32_t clearLine(std::uint32_t qLv);
    static std::int32_t lifeNum(std::uint32_t qLv);

    // The kind of question n (from 1) of a course.
    static std::int32_t getQuizType(std::int32_t qCounter, std::uint32_t qLv);
    // The records for generator counter g = question number + course index.
    static std::unique_ptr<SilhouetteQuiz> getSilhouetteQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                             std::int32_t SUSHI_NO_MAX);
    static std::unique_ptr<MathQuiz> getMathQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                 std::int32_t SUSHI_NO_MAX);
    static std::unique_ptr<ShiireQuiz> getShiireQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                     std::int32_t SUSHI_NO_MAX);
    static std::unique_ptr<SortQuiz> getSortQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                 std::int32_t SUSHI_NO_MAX);
    // The record of question n of a course, of the kind the kind rule gives.
    static std::unique_ptr<Quiz> getQuiz(std::int32_t qCounter, std::uint32_t qLv);

    QuizScene();
    ~QuizScene() override;
    static const SceneClass& sceneClass();

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override { unsubscribe(); }
    void _fukki() override { subscribe(); }
    void _chudan() override { unsubscribe(); }
    void _active() override { subscribe(); }

    void _reload();
    void displayResult();
    // The text handed to the share sheet for the question on screen.
    std::string shareText() const;

    std::int32_t stat = STAT_QUESTION;
    QuizFormat* activeQuizFormat = nullptr;
    double qSeitouritsu = 0;
    std::int32_t qCounter_share = 0;
    std::int32_t type_share = 0;
    std::shared_ptr<rt::BitmapData> captureBd;
    QuizSettingPop* settingPop = nullptr;

    PopUpManager& popupManager() { return *popupManager_; }
    QuizFormat& format(std::int32_t type) const { return *formats_[static_cast<std::size_t>(type)]; }
    const Quiz* quiz() const { return quiz_.get(); }

private:
    void subscribe();
    void unsubscribe();
    void registButton(rt::DisplayObject& btn, void (QuizScene::*action)());
    void onSettingBtn();
    void onTitleBackBtn();
    void onNextBtn();
    void onShareBtn();
    void onResetBtn();
    void onAnswered();
    std::uint32_t course() const;
    void setScore(double seitouritsu);

    Main* main_ = nullptr;
    StatesManager* stm = nullptr;
    MyClickManager* myClickManager = nullptr;
    SoundMaster_capsule* soundMaster_capsule = nullptr;
    ButtonManager* buttonManager = nullptr;
    std::unique_ptr<PopUpManager> popupManager_;
    std::unique_ptr<Quiz> quiz_;
    rt::ListenerId frameHandler_ = 0;
    bool removed_ = false;

    rt::DisplayObject* shitaji = nullptr;
    rt::DisplayObject* title_logo = nullptr;
    rt::MovieClip* lv_mc = nullptr;
    rt::TextField* lv_text = nullptr;
    rt::TextField* qCounter_text = nullptr;
    rt::TextField* qType_text = nullptr;
    rt::TextField* score_text = nullptr;
    std::array<QuizFormat*, 4> formats_{};
    QuizChallengeMeter* challenging_meter = nullptr;
    QuizLifeDisplay* lifeDisplay = nullptr;
    rt::DisplayObject* fail_mark = nullptr;
    rt::DisplayObject* clear_mark = nullptr;
    rt::MovieClip* setting_btn = nullptr;
    rt::MovieClip* setting_info_mark = nullptr;
    rt::DisplayObject* titleBack_btn = nullptr;
    rt::DisplayObject* next_btn = nullptr;
    rt::DisplayObject* share_btn = nullptr;
    rt::DisplayObject* reset_btn = nullptr;
};

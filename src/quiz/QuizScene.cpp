/*
 * Runs one question from display to result. The constructor finds the parts and loads the
 * progress; _start wires buttons and popups and ends in _reload, which creates the question and
 * shows the state of the challenge. On each frame play_loop steps the popups first, then the
 * active format until it is answered. onAnswered then counts the answer, shows the result,
 * advances the stored question number and saves, so a fresh scene picks up at the next question.
 */
#include "quiz/QuizScene.h"

#include "ads/AdManager.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/Quiz.h"
#include "quiz/QuizAllResetPop.h"
#include "quiz/QuizChallengeMeter.h"
#include "quiz/QuizClearPop.h"
#include "quiz/QuizFormat.h"
#include "quiz/QuizLibrary.h"
#include "quiz/QuizLifeDisplay.h"
#include "quiz/QuizResetPop.h"
#include "quiz/QuizSettingPop.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "shell/MyUtil.h"
#include "shell/PopUpManager.h"
#include "shell/SceneController.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The order must follow the Q_TYPE_ values, because format(type) uses the type as an index into
// formats_: 0 silhouette, 1 math, 2 shiire, 3 sort.
const char* const FORMAT_CHILDREN[] = {"format_silhouette", "format_math", "format_shiire", "format_sort"};

// A null vector or an index past its end reads as 0, which the callers take as not cleared, not
// shown or no answers yet.
std::int32_t at(const IntVector& v, std::uint32_t i) { return v && i < v->size() ? (*v)[i] : 0; }

void setAt(IntVector& v, std::uint32_t i, std::int32_t value)
{
    if (v && i < v->size())
        (*v)[i] = value;
}

// Counts from a damaged save may sit at the ends of the 32-bit range: sums wrap as the stored
// integers do, and misses are counted wide enough never to overflow.
std::int32_t wrapped(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
// With 5 lives, 2 misses leave 3 and 7 misses leave 0. A negative miss count, possible when the
// stored correct count exceeds the question number, still gives 5.
std::int32_t livesLeft(std::int32_t lives, std::int64_t misses)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(lives - misses, 0, lives));
}

// Rounds for display only: 2 right of 3 shows as 66.7, while qSeitouritsu keeps the full value for
// the clear check.
std::string oneDecimal(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

} // namespace

QuizScene::QuizScene()
{
    main_ = Main::getInstance();
    if (main_) {
        stm = main_->stm;
        myClickManager = main_->myClickManager.get();
        soundMaster_capsule = main_->soundMaster_capsule;
        buttonManager = main_->buttonManager.get();
    }
    QuizLibrary::get().populate(*this, "QuizScene");
    popupManager_ = std::make_unique<PopUpManager>(main_, this);

    shitaji = &rt::child(*this, "shitaji");
    title_logo = &rt::child(*this, "title_logo");
    lv_mc = &rt::child<rt::MovieClip>(*this, "lv_mc");
    lv_text = &rt::child<rt::TextField>(*this, "lv_text");
    qCounter_text = &rt::child<rt::TextField>(*this, "qCounter_text");
    qType_text = &rt::child<rt::TextField>(*this, "qType_text");
    score_text = &rt::child<rt::TextField>(*this, "score_board._text");
    for (std::size_t i = 0; i < formats_.size(); ++i)
        formats_[i] = &rt::child<QuizFormat>(*this, FORMAT_CHILDREN[i]);
    challenging_meter = &rt::child<QuizChallengeMeter>(*this, "challenging_meter");
    lifeDisplay = &rt::child<QuizLifeDisplay>(*this, "lifeDisplay");
    fail_mark = &rt::child(*this, "fail_mark");
    clear_mark = &rt::child(*this, "clear_mark");
    setting_btn = &rt::child<rt::MovieClip>(*this, "setting_btn");
    setting_info_mark = &rt::child<rt::MovieClip>(*setting_btn, "info_mark");
    titleBack_btn = &rt::child(*this, "titleBack_btn");
    next_btn = &rt::child(*this, "next_btn");
    share_btn = &rt::child(*this, "share_btn");
    reset_btn = &rt::child(*this, "reset_btn");

    if (main_) {
        // These shifts add to the positions that come from the symbol, so they must run once per
        // scene; repeating them would move the parts further.
        titleBack_btn->x += main_->stdX;
        titleBack_btn->y += main_->stdY;
        setting_btn->x -= main_->stdX;
        setting_btn->y += main_->stdY;
        title_logo->y += main_->stdY / 2.0;
        next_btn->y -= main_->stdY / 2.0;
    }
    challenging_meter->visible = false;
    lifeDisplay->visible = false;
    fail_mark->visible = false;
    clear_mark->visible = false;
    // The progress must be loaded before _start, which reads the course and its counters.
    if (stm)
        stm->loadQuiz();
}

// Covers a scene destroyed without _remove; after _remove the id is already 0 and nothing happens.
QuizScene::~QuizScene() { unsubscribe(); }

const SceneClass& QuizScene::sceneClass()
{
    static const SceneClass c{"QuizScene", [] { return std::make_unique<QuizScene>(); }};
    return c;
}

std::uint32_t QuizScene::course() const
{
    std::uint32_t c = stm ? stm->states().qLv() : 0;
    return c < Q_LV_NUM ? c : 0;
}

// Reached from _start, _fukki and _active, possibly twice in a row. The id check keeps a single
// handler, so play_loop does not run twice a frame, and removed_ keeps a late call from reviving a
// removed scene.
void QuizScene::subscribe()
{
    if (!frameHandler_ && !removed_)
        if (auto* s = rt::Stage::current())
            frameHandler_ = s->addFrameHandler([this] { play_loop(); }, *this);
}

void QuizScene::unsubscribe()
{
    if (frameHandler_)
        if (auto* s = rt::Stage::current())
            s->removeFrameHandler(frameHandler_);
    frameHandler_ = 0;
}

void QuizScene::registButton(rt::DisplayObject& btn, void (QuizScene::*action)())
{
    if (!buttonManager)
        return;
    std::weak_ptr<void> life = lifeToken();
    buttonManager->regist(
        &btn,
        [this, life, action](rt::Event&) {
            // Drops clicks on a scene that is gone or removed, and clicks that reach the screen
            // while a popup of group 0 is active. The token comes first because the other tests
            // read members through this.
            if (life.expired() || removed_ || popupManager_->isActive_Group(0))
                return;
            if (soundMaster_capsule)
                soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BUTTON);
            (this->*action)();
        },
        "click", 0.9);
}

void QuizScene::_start()
{
    if (main_ && main_->adManager) {
        main_->adManager->setHouchiOn(false);
        main_->adManager->setChudanFukkiOn(false);
    }
    subscribe();
    registButton(*setting_btn, &QuizScene::onSettingBtn);
    registButton(*titleBack_btn, &QuizScene::onTitleBackBtn);
    registButton(*next_btn, &QuizScene::onNextBtn);
    registButton(*share_btn, &QuizScene::onShareBtn);
    registButton(*reset_btn, &QuizScene::onResetBtn);

    settingPop = popupManager_->regist<QuizSettingPop>(0);
    popupManager_->regist<QuizResetPop>(0);
    popupManager_->regist<QuizClearPop>(0);
    popupManager_->regist<QuizAllResetPop>(0);
    popupManager_->_init();
    settingPop->addEventListener(
        QuizSettingPop::EVENT_RESET_ALL, [this](rt::Event&) { popupManager_->openPopUp<QuizAllResetPop>(); }, *this);

    std::uint32_t c = course();
    lv_mc->gotoAndStop(static_cast<int>(c) + 1);
    lv_text->setText(QLV_NAME[c] + " Course");
    for (QuizFormat* f : formats_)
        f->_init();
    lifeDisplay->_init(lifeNum(c));
    if (soundMaster_capsule)
        soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_TITLE, 0);

    if (stm) {
        States& s = stm->states();
        // Course 0 is marked as shown before the notice check below, so a stored flag for the
        // first course does not light the mark by itself.
        if (at(s.qLvReleaseDisplayedFlgs, 0) <= 0) {
            setAt(s.qLvReleaseDisplayedFlgs, 0, 1);
            stm->saveQuiz();
        }
        if (hasUnshownUnlock(s))
            setting_info_mark->gotoAndPlay(2);
        stat = STAT_QUESTION;
        // Question numbers start at 1, while a new or reset course holds 0. The 1 is not saved at
        // this point; a scene opened before the next save raises it again.
        if (at(s.qCounter, c) <= 0)
            setAt(s.qCounter, c, 1);
    }
    _reload();
}

// Without a state manager no format becomes active, and play_loop then stops at its own check.
void QuizScene::_reload()
{
    if (!stm)
        return;
    const States& s = stm->states();
    std::uint32_t c = course();
    std::int32_t n = at(s.qCounter, c);
    std::int32_t type = getQuizType(n, c);
    qCounter_text->setText("Question " + std::to_string(n));
    qType_text->setText(Q_TYPE_NAME_ARRAY[static_cast<std::size_t>(type)]);
    // The share text needs its own copies, because onAnswered advances the stored number while
    // this question is still on screen.
    qCounter_share = n;
    type_share = type;

    for (QuizFormat* f : formats_)
        f->visible = false;
    quiz_ = getQuiz(n, c);
    QuizFormat& f = format(type);
    f.visible = true;
    f._reload(*quiz_);
    activeQuizFormat = &f;

    next_btn->visible = false;
    challenging_meter->visible = false;
    lifeDisplay->visible = false;
    fail_mark->visible = false;
    clear_mark->visible = false;
    std::int32_t right = at(s.qCorrectCounter, c);
    std::int32_t challenge = challengeQCount(c);
    // A cleared course shows the clear mark at any question number. Otherwise a question within
    // the challenge shows the meter and the lives while a life is left; a spent or finished
    // challenge shows the fail mark.
    if (at(s.qLvClearFlgs, c) > 0) {
        clear_mark->visible = true;
    } else if (n <= challenge) {
        // Question n is still open, so only the n - 1 before it count: at question 8 with 5 right
        // there are 7 - 5 = 2 misses.
        std::int64_t misses = static_cast<std::int64_t>(n) - 1 - right;
        if (misses >= lifeNum(c)) {
            fail_mark->visible = true;
        } else {
            challenging_meter->visible = true;
            challenging_meter->update(n, static_cast<std::uint32_t>(challenge));
            challenging_meter->display();
            lifeDisplay->visible = true;
            lifeDisplay->update(livesLeft(lifeNum(c), misses));
        }
    } else {
        fail_mark->visible = true;
    }
    // At question 11 with 9 right the rate is 9 / 10, or 90.0. On question 1 nothing has been
    // answered, so the division uses n instead of 0.
    double answered = n - 1;
    setScore(answered > 0 ? right / answered * 100 : right / static_cast<double>(n) * 100);
}

void QuizScene::setScore(double seitouritsu)
{
    qSeitouritsu = seitouritsu;
    score_text->setText(oneDecimal(seitouritsu));
}

void QuizScene::play_loop()
{
    popupManager_->play_loop();
    // A popup may have switched to a new screen; this one does nothing more.
    if (removed_)
        return;
    // onAnswered leaves STAT_QUESTION as its first step, so an answer is counted once even if the
    // format goes on reporting itself as answered.
    if (stat != STAT_QUESTION || !activeQuizFormat)
        return;
    activeQuizFormat->play_loop();
    if (activeQuizFormat->isAnswered())
        onAnswered();
}

void QuizScene::onAnswered()
{
    stat = STAT_ANSWER;
    if (!stm)
        return;
    States& s = stm->states();
    std::uint32_t c = course();
    if (activeQuizFormat->isCorrect()) {
        // The new count must be stored before displayResult, which reads it back for the rate and
        // the lives.
        setAt(s.qCorrectCounter, c, wrapped(static_cast<std::int64_t>(at(s.qCorrectCounter, c)) + 1));
        if (soundMaster_capsule)
            soundMaster_capsule->playSE(SOUND_ID::SYSTEM_QUIZ_CORRECT);
    } else if (soundMaster_capsule) {
        soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BEEP);
    }
    next_btn->visible = true;
    // Must run before the counter advances and before the cleared flag is set. It takes n as the
    // question just answered, brings qSeitouritsu up to date for the check below, and skips the
    // lives of a cleared course.
    displayResult();
    if (main_)
        ++main_->quizAdCounter;
    std::int32_t n = at(s.qCounter, c);
    // Clearing is decided on the last challenge question alone. In course 1 that is question 20
    // with a line of 90: 18 right gives 90 and clears, 17 right gives 85 and does not.
    if (at(s.qLvClearFlgs, c) <= 0 && n == challengeQCount(c) && qSeitouritsu >= clearLine(c)) {
        challenging_meter->visible = false;
        lifeDisplay->visible = false;
        fail_mark->visible = false;
        clear_mark->visible = true;
        popupManager_->openPopUp<QuizClearPop>();
        setAt(s.qLvClearFlgs, c, 1);
        if (soundMaster_capsule)
            soundMaster_capsule->playSE(SOUND_ID::SYSTEM_QUIZ_CLEAR);
    }
    // Advanced and saved while the result is still showing, so leaving the screen in any way
    // resumes at the next question. At the top of the 32-bit range the number wraps to a negative
    // one, which _start turns into 1.
    setAt(s.qCounter, c, wrapped(static_cast<std::int64_t>(n) + 1));
    stm->saveQuiz();
}

void QuizScene::displayResult()
{
    if (!activeQuizFormat || !stm)
        return;
    activeQuizFormat->displayResult();
    next_btn->visible = true;
    const States& s = stm->states();
    std::uint32_t c = course();
    // The stored number has not advanced yet and this question now counts, unlike in _reload: at
    // question 4 with 3 right the rate is 75.0 with 1 miss.
    std::int32_t n = at(s.qCounter, c);
    std::int32_t right = at(s.qCorrectCounter, c);
    setScore(right / static_cast<double>(n) * 100);
    if (at(s.qLvClearFlgs, c) > 0)
        return;
    std::int64_t misses = static_cast<std::int64_t>(n) - right;
    lifeDisplay->update(livesLeft(lifeNum(c), misses));
    // The lives stay visible when the last one goes, so the lost icons remain on screen with the
    // fail mark; the next scene hides them.
    if (misses >= lifeNum(c)) {
        challenging_meter->visible = false;
        clear_mark->visible = false;
        fail_mark->visible = true;
    }
}

// Opening the settings counts as having seen the unlocked courses. Their flags are stored so that
// hasUnshownUnlock no longer finds them on later screens.
void QuizScene::onSettingBtn()
{
    popupManager_->openPopUp<QuizSettingPop>();
    if (stm) {
        States& s = stm->states();
        bool changed = false;
        for (std::uint32_t i = 0; i < Q_LV_NUM; ++i)
            if (isUnlocked(i, s.newestSushiNo()) && at(s.qLvReleaseDisplayedFlgs, i) <= 0) {
                setAt(s.qLvReleaseDisplayedFlgs, i, 1);
                changed = true;
            }
        if (changed)
            stm->saveQuiz();
    }
    setting_info_mark->gotoAndStop(1);
    setting_info_mark->visible = false;
}

void QuizScene::onTitleBackBtn()
{
    if (main_ && main_->sceneController && main_->scenes.title)
        main_->sceneController->toScene(*main_->scenes.title);
}

// The same scene class is enough to move on, because onAnswered has already stored the next
// number; the new scene reads it.
void QuizScene::onNextBtn()
{
    if (main_ && main_->sceneController)
        main_->sceneController->toScene(sceneClass());
}

void QuizScene::onResetBtn() { popupManager_->openPopUp<QuizResetPop>(); }

void QuizScene::onShareBtn()
{
    // Hidden just for the capture, so the button is not in the shared picture. The crop is the
    // area of shitaji in this scene's coordinates.
    share_btn->visible = false;
    rt::Rectangle r = shitaji->getBounds(this);
    captureBd = MyFuncs::movieClipToBitmapData(*this, r.x, r.y, r.width, r.height, 1);
    share_btn->visible = true;
    SysUtil::openShare(shareText(), captureBd, MyUtil::getShareUrl());
}

std::string QuizScene::shareText() const
{
    return SysUtil::shareText("Nabelune Quiz " + QLV_NAME[course()] + " Course:" + "Question " +
                              std::to_string(qCounter_share) + Q_TYPE_NAME_ARRAY[static_cast<std::size_t>(type_share)]);
}

void QuizScene::_remove()
{
    unsubscribe();
    // A popup can cause this call from inside play_loop; the flag makes that loop return once the
    // popups are done, and keeps subscribe from adding the handler again.
    removed_ = true;
    if (buttonManager)
        buttonManager->removeEventListenerAll(this);
    for (QuizFormat* f : formats_)
        f->_remove();
    // Still null when the scene is removed without having been started.
    if (settingPop)
        settingPop->removeEventListeners(QuizSettingPop::EVENT_RESET_ALL);
    popupManager_->_remove();
}

void QuizScene::_delete()
{
    main_ = nullptr;
    captureBd.reset();
}

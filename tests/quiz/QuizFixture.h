/*
 * Starts the complete game for quiz tests and plays it as a finger would. SetUp() puts the test
 * clock and folders in place before Main is made, and TearDown() takes them away again. Tests set
 * progress with quizAt(), answer through the panels with answer() and go on with next(). Pointer
 * input is queued and takes effect as frames() runs the stage, so taps and drags run frames too. A
 * switch puts a new scene in place, so go on with the reference it returns.
 */
#pragma once
#include "ads/ConsentPop.h"
#include "app/AppStartup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/Quiz.h"
#include "quiz/QuizFormatMath.h"
#include "quiz/QuizFormatShiire.h"
#include "quiz/QuizFormatSilhouette.h"
#include "quiz/QuizFormatSort.h"
#include "quiz/QuizScene.h"
#include "save/MySqlLite.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "support/ShareRecorder.h"
#include "state/StatesManager.h"
#include "support/EndTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole game on a virtual clock in a temporary data folder, started and on its title: the
// quiz runs with the real services, symbols and pointer path; only the share sheet is recorded.
struct QuizFixture : ::testing::Test {
    using Shares = testsupport::ShareRecorder;

    // rt::setClock() is given this object's address, so TearDown() has to take it back before the
    // fixture goes.
    rt::VirtualClock clock;
    std::filesystem::path dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    Shares shares;

    void SetUp() override
    {
        rt::setClock(&clock);
        // The process id keeps test programs that run side by side out of each other's folders; a
        // folder left behind under the same id is removed first.
        dir = std::filesystem::temp_directory_path() / ("nl-quiz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Paths::setAppStorageDir(dir.string());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
        frames(12);
        // A fresh install asks for consent at the title (and at every title until answered):
        // agree, as a player would.
        if (auto* consent = rt::findChild<ConsentPop>(*main, ConsentPop::SYMBOL))
            consent->agreeButton->dispatchEvent(rt::MouseEvent::MOUSE_UP);
        main->share = &shares;
    }
    void TearDown() override
    {
        // The stage goes first, taking Main with it, while the clock, the scheduler and the data
        // folder are still there for anything it does on the way out.
        stage.reset();
        rt::Application::instance().resetState();
        rt::setClock(nullptr);
        rt::Scheduler::instance().clearAll();
        std::filesystem::remove_all(dir);
    }

    void frames(int n)
    {
        // One step is 1000 / 24, about 41.7 ms, so 24 frames make one second of game time. The
        // clock moves before the frame runs, so the frame sees the new time.
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    States& states() { return main->stm->states(); }
    std::vector<int32_t>& vec(IntVector& v) { return *v; }

    // Switches scenes and waits until the new one has started.
    template <class Scene>
    Scene& switchTo(const SceneClass& c)
    {
        main->sceneController->toScene(c);
        return waitForScene<Scene>(c);
    }
    // Gives up after 200 frames, about 8.3 seconds of game time, and ends the test, passing on the
    // place in where. The class is compared by address, so c has to be the very object the
    // controller knows, not a copy.
    template <class Scene>
    Scene& waitForScene(const SceneClass& c, std::source_location where = std::source_location::current())
    {
        auto arrived = [&] {
            return main->sceneController->currentClass() == &c && main->sceneController->isStarted() &&
                   !main->sceneController->switching() && !curtain().visible;
        };
        bool there = false;
        for (int i = 0; i < 200 && !there; ++i) {
            frames(1);
            there = arrived();
        }
        if (!there)
            nltest::endTest(c.name + " not started in 200 frames", where);
        auto& s = nltest::need(dynamic_cast<Scene*>(main->sceneController->currentSceneObject()), c.name, where);
        frames(1);
        return s;
    }
    rt::DisplayObject& curtain() { return main->sceneController->loading(); }
    QuizScene& toQuiz() { return switchTo<QuizScene>(QuizScene::sceneClass()); }
    QuizScene& quiz() { return nltest::need(dynamic_cast<QuizScene*>(main->sceneController->currentSceneObject()), "quiz scene running"); }
    // A quiz screen for question n of a course, with the given right answers so far.
    QuizScene& quizAt(uint32_t course, int32_t n, int32_t right, int32_t newest = 252)
    {
        states().newestSushiNo(newest);
        states().qLv(course);
        (*states().qCounter)[course] = n;
        (*states().qCorrectCounter)[course] = right;
        main->stm->saveQuiz(); // every quiz screen starts from the saved progress
        return toQuiz();
    }

    static rt::Point centre(const rt::DisplayObject& o)
    {
        // Bounds are taken in the root's coordinates, because pointer positions are queued for the
        // stage and not for the object's parent. With x 100 and width 40 the centre is at 120.
        rt::Rectangle r = o.getBounds(o.root());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void down(rt::Point p) { stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y); }
    void move(rt::Point p) { stage->queuePointer(rt::Stage::PointerAction::Move, p.x, p.y); }
    void up(rt::Point p) { stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y); }
    void tapAt(rt::Point p)
    {
        down(p);
        frames(1);
        up(p);
        frames(3);
    }
    void tap(const rt::DisplayObject& o) { tapAt(centre(o)); }
    // Press, move over a few frames and release, as a finger drags.
    void drag(rt::Point from, rt::Point to)
    {
        down(from);
        frames(2);
        // A short move comes first, then the halfway point, then the target: from (100, 200) to
        // (300, 400) the finger passes (106, 200) and (200, 300).
        move({from.x + 6, from.y});
        frames(2);
        move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        frames(2);
        move(to);
        frames(2);
        up(to);
        frames(3);
    }

    static rt::DisplayObject& part(const rt::DisplayObjectContainer& c, const std::string& path)
    {
        return rt::child(c, path);
    }
    static std::string text(const rt::DisplayObjectContainer& c, const std::string& path)
    {
        return rt::child<rt::TextField>(c, path).text();
    }
    static std::string label(const rt::DisplayObjectContainer& c, const std::string& path)
    {
        return rt::child<rt::MovieClip>(c, path).currentLabel();
    }

    // Answers the question on screen through its panel, right or wrong, as a player would.
    void answer(QuizScene& s, bool right)
    {
        const Quiz& q = *s.quiz();
        // Gives the index of the right answer, or for a wrong one the index after it with
        // wrap-around: with four choices and the right one at 3, wrong is (3 + 1) % 4 = 0. The
        // answer has to be among the choices, or the index found lies past the end.
        auto pick = [&](const auto& order, int32_t answer) {
            int32_t i = static_cast<int32_t>(std::find(order.begin(), order.end(), answer) - order.begin());
            return right ? i : (i + 1) % static_cast<int32_t>(order.size());
        };
        switch (s.type_share) {
        case QuizScene::Q_TYPE_SILHOUETTE: {
            auto& f = static_cast<QuizFormatSilhouette&>(s.format(s.type_share));
            tap(part(f, "select" + std::to_string(pick(f.selectSushiNos(), static_cast<const SilhouetteQuiz&>(q).sushiNo()))));
            break;
        }
        case QuizScene::Q_TYPE_MATH: {
            auto& f = static_cast<QuizFormatMath&>(s.format(s.type_share));
            tap(part(f, "select" + std::to_string(pick(f.selectSushiNos(), static_cast<const MathQuiz&>(q).answerSushiNo()))));
            tap(part(f, "ok_btn"));
            break;
        }
        case QuizScene::Q_TYPE_SHIIRE: {
            auto& f = static_cast<QuizFormatShiire&>(s.format(s.type_share));
            for (int i = 0; i < 3; ++i) {
                auto j = pick(f.sushiNos(), f.shiireNos()[static_cast<size_t>(i)]);
                drag(centre(part(f, "terminal_L" + std::to_string(i))), centre(part(f, "terminal_R" + std::to_string(j))));
            }
            tap(part(f, "ok_btn"));
            break;
        }
        default: {
            auto& f = static_cast<QuizFormatSort&>(s.format(s.type_share));
            // The right order is by ascending number. For a wrong answer an order that is already
            // wrong stays as it is, and a right one is spoiled by dragging the first to the last
            // place.
            if (right)
                for (size_t target = 0; target < 4; ++target) {
                    // The order is read again for each place, since a drag changes it. With 7, 3,
                    // 9, 5 the 3 at place 1 is dragged to place 0, and later passes leave settled
                    // places alone.
                    auto sorted = f.sushiNos();
                    std::sort(sorted.begin(), sorted.end());
                    auto now = f.sushiNos();
                    auto at = static_cast<size_t>(std::find(now.begin(), now.end(), sorted[target]) - now.begin());
                    if (at != target)
                        drag(centre(part(f, "sushi" + std::to_string(at))), centre(part(f, "sushi" + std::to_string(target))));
                }
            else if (f.isCorrect())
                drag(centre(part(f, "sushi0")), centre(part(f, "sushi3")));
            tap(part(f, "ok_btn"));
            break;
        }
        }
        frames(2);
    }
    // The next question's screen.
    QuizScene& next()
    {
        // The quiz scene follows itself, so the class alone cannot tell old from new; the frames
        // that tap() runs let the switch begin before waitForScene() first looks.
        tap(part(quiz(), "next_btn"));
        return waitForScene<QuizScene>(QuizScene::sceneClass());
    }
};

/*
 * Puts up the blocking storage error screen, keeps it in front, and formats the date and size
 * texts. disp_err_pop sets the failed state, fills a new or existing screen and calls raiseScreen,
 * which hands it to the stage and then repeats through a frame handler.
 */
#include "save/OneSQL.h"

#include "platform/Stage.h"
#include "save/SaveConfig.h"
#include "save/StorageErrorScreen.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

void OneSQL::disp_err_pop(const std::string& message, const std::string& buttonLabel, std::function<void()> action)
{
    failed_ = FAILED_SCREEN;
    std::fprintf(stderr, "save: storage error screen: %s\n", message.c_str());
    auto* screen = screen_.get();
    if (!screen) {
        screenHeld_ = std::make_unique<StorageErrorScreen>();
        screen_ = rt::WeakRef<StorageErrorScreen>(screenHeld_.get());
        screen = screenHeld_.get();
    }
    auto& cfg = SaveConfig::instance();
    rt::Stage* stage = rt::Stage::current();
    rt::Rectangle area = cfg.displayArea ? cfg.displayArea()
                         : stage       ? stage->visibleArea
                                       : rt::Rectangle{0, 0, rt::Stage::WIDTH, rt::Stage::HEIGHT};
    screen->show(message, buttonLabel, std::move(action), area);
    raiseScreen();
}

void OneSQL::raiseScreen()
{
    rt::Stage* stage = rt::Stage::current();
    auto* screen = screen_.get();
    if (!stage || !screen)
        return;
    // Until a stage exists the screen is owned here; afterwards the stage owns it and only the
    // weak reference remains. Reparenting is limited to frames where another child lies above it.
    if (screenHeld_)
        stage->addChild(std::move(screenHeld_));
    else if (screen->parent() != stage || stage->getChildIndex(*screen) != stage->numChildren() - 1)
        stage->reparent(*screen);
    // Registers once per stage, and again when the current stage is a different one.
    if (!raiseHandler_ || handlerStage_.get() != stage) {
        handlerStage_ = rt::WeakRef<rt::Object>(stage);
        raiseHandler_ = stage->addFrameHandler(
            [this] {
                auto& cfg = SaveConfig::instance();
                if (!(cfg.suspended && cfg.suspended()))
                    raiseScreen();
            },
            *this);
    }
}

StorageErrorScreen* OneSQL::errorScreen() const
{
    auto* s = screen_.get();
    return s && failed_ == FAILED_SCREEN ? s : nullptr;
}

std::string OneSQL::backupDateText() const
{
    std::error_code ec;
    auto t = fs::last_write_time(backupFile_, ec);
    // A missing or unreadable backup gives an empty text.
    if (ec)
        return {};
    auto sys = std::chrono::file_clock::to_sys(t);
    std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm lt{};
    localtime_r(&tt, &lt);
    return std::to_string(lt.tm_year + 1900) + "年" + std::to_string(lt.tm_mon + 1) + "月" + std::to_string(lt.tm_mday) +
           "日 " + std::to_string(lt.tm_hour) + "時" + std::to_string(lt.tm_min) + "分" + std::to_string(lt.tm_sec) + "秒";
}

std::string OneSQL::numberFormat(uint64_t n)
{
    std::string digits = std::to_string(n);
    std::string out;
    int lead = static_cast<int>(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 50000000, eight digits, lead is 2 and commas precede indexes 2 and 5: "50,000,000".
        // The signed cast matters: at index 1 an unsigned 1 - 2 would wrap to a multiple of 3.
        if (i && (static_cast<int>(i) - lead) % 3 == 0)
            out += ",";
        out += digits[i];
    }
    return out;
}

std::string OneSQL::freeBytesText() const { return numberFormat(freeBytes()); }

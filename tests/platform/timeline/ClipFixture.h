#pragma once
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/MovieClip.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/symbols/SymbolLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cliptest {

// Collects what timelines report instead of printing it.
struct LogCapture {
    std::vector<std::string> errors;
    rt::SymbolLog::Sink before;
    LogCapture()
    {
        before = rt::SymbolLog::setSink([this](const std::string& m) { errors.push_back(m); });
    }
    ~LogCapture() { rt::SymbolLog::setSink(before); }
};

// A stage on a virtual clock, a library of the test's own symbols, a recorder of who ran when,
// and a holder sprite on the stage that offers "rec_*" operations to the clips inside it.
struct ClipFixture : ::testing::Test {
    rt::VirtualClock clock;
    rt::Stage stage;
    rt::SymbolLibrary lib;
    LogCapture log;
    std::vector<std::string> rec;
    rt::Sprite* holder = nullptr;

    void SetUp() override
    {
        rt::setClock(&clock);
        holder = &stage.addChild(std::make_unique<rt::Sprite>());
        holder->name = "holder";
    }
    void TearDown() override
    {
        stage.removeChildren();
        rt::Graveyard::instance().flush();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }

    void load(const std::string& json) { lib.loadString(json, "test.json"); }
    // Lets the holder offer an operation that notes its name (and the pass it ran in).
    void offer(const std::string& op)
    {
        holder->registerOperation(op, [this, op] { rec.push_back(op); });
    }
    rt::MovieClip& place(const std::string& symbol)
    {
        auto& c = holder->addChild(lib.create(symbol));
        c.name = symbol;
        return c;
    }
    void passes(int n)
    {
        for (int i = 0; i < n; ++i)
            stage.runFrame();
    }
};

} // namespace cliptest

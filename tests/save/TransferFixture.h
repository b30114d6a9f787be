#pragma once
#include "FakeIkouServer.h"
#include "SaveFixture.h"

#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scheduler.h"
#include "platform/net/HttpWorker.h"
#include "save/SaveTransfer.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace savetest {

// The app-wide store open over a fake transfer server, on a virtual clock that the time-outs run on.
class TransferFixture : public SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        rt::setClock(&clock_);
        SaveConfig::instance().transferServer = server_.url();
        SaveConfig::instance().appID = 77;
        so_ = &MySqlLite::getLocal(PREFIX);
    }

    void TearDown() override
    {
        server_.release();
        SaveFixture::TearDown();
        rt::net::shutdownHttpClient();
        rt::Scheduler::instance().clearAll();
        rt::MainThreadQueue::instance().drain();
        rt::setClock(nullptr);
    }

    // Runs the frame thread's hand-over and timers until `done` holds. The real-time bound only
    // ends a test that hangs: the oversized replies take seconds under the sanitizers on a busy
    // machine, and every time-out of the transfer itself runs on the virtual clock.
    bool pump(const std::function<bool()>& done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            rt::MainThreadQueue::instance().drain();
            rt::Scheduler::instance().runDue(clock_.monotonicMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits until the server has seen `n` requests of that name.
    bool waitForRequest(const std::string& name, int n = 1)
    {
        return pump([&] { return server_.count(name) >= n; });
    }

    struct SendOutcome {
        bool done = false;
        int ok = -1;
        std::string key, id;
    };
    SendOutcome send()
    {
        SendOutcome out;
        EXPECT_TRUE(so_->sendSaveData([&](int ok, const std::string& k, const std::string& i) {
            out = {true, ok, k, i};
        }));
        EXPECT_TRUE(pump([&] { return out.done; }));
        return out;
    }
    int okOf(const std::function<bool(std::function<void(int)>)>& start)
    {
        int result = -1;
        EXPECT_TRUE(start([&](int ok) { result = ok; }));
        EXPECT_TRUE(pump([&] { return result >= 0; }));
        return result;
    }
    int import(const std::string& key, const std::string& id)
    {
        return okOf([&](auto cb) { return so_->getSaveData(key, id, cb); });
    }

    // Moves the game to another device: another private folder, a fresh process.
    void otherDevice(const std::string& name = "other")
    {
        MySqlLite::shutdown();
        std::string other = (root_ / name).string();
        fs::create_directories(other);
        rt::Paths::setAppStorageDir(other);
        storage_ = other;
        so_ = &MySqlLite::getLocal(PREFIX);
    }

    // A save made on the first device and sent; returns its key and id.
    std::pair<std::string, std::string> sendFromFirstDevice()
    {
        so_->data["money"] = "12345";
        so_->flush();
        auto& game = MySqlLite::getLocal(SaveConfig::GAME_STORE);
        game.data["rank"] = "9";
        game.flush();
        auto out = send();
        EXPECT_EQ(out.ok, 1);
        return {out.key, out.id};
    }

    // The bytes of a save holding `rows` in the app-wide table of `prefix` and a rank in the game
    // store's: a crafted download that passes every check but the key's.
    std::string craftedSave(const std::string& name, const std::vector<std::array<std::string, 3>>& rows,
                            const std::string& prefix = PREFIX)
    {
        std::string file = (root_ / (name + ".db")).string();
        makeDatabase(file, rows, prefix);
        makeDatabase(file, {{"rank", "1", "P"}}, SaveConfig::GAME_STORE);
        return readAll(file);
    }

    rt::VirtualClock clock_;
    FakeIkouServer server_;
    MySqlLite* so_ = nullptr;
};

} // namespace savetest

#include "SaveFixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace savetest;

namespace {
const char* GAME = SaveConfig::GAME_STORE;

int counterIn(const std::vector<std::string>& rows)
{
    for (auto& r : rows)
        if (r.rfind("n=", 0) == 0)
            return std::stoi(r.substr(2));
    return 0;
}
} // namespace

class SaveKillTest : public SaveFixture {
protected:
    // A copy of the game in a child process that saves both stores over and over, backs up every
    // `backupEvery` saves, and reports each save on `fd` once its flushes have returned; it ends
    // only when killed.
    pid_t playUntilKilled(int fd, int backupEvery)
    {
        pid_t child = ::fork();
        if (child != 0)
            return child;
        auto& so = MySqlLite::getLocal(PREFIX);
        auto& game = MySqlLite::getLocal(GAME);
        auto board = std::make_shared<VecI>(18, 0);
        game.data["board"] = SaveValue(board);
        for (int n = so.value("n").toInt() + 1;; ++n) {
            so.data["n"] = n;
            game.data["n"] = n;
            (*board)[size_t(n % 18)] = n;
            so.flush();
            game.flush();
            if (::write(fd, &n, sizeof n) != sizeof n)
                std::_Exit(2);
            if (n % backupEvery == 0)
                so.backupEXE();
        }
    }
};

// Killed after a varying number of saves, the game dies in the middle of a flush, a backup or the
// worker's checkpoint: the next start opens without a screen and without a restore, and holds the
// last save whose flushes had returned (or the one under way), and its backup is a whole file.
TEST_F(SaveKillTest, KilledAtAnyInstantTheNextStartHoldsTheLastCommittedSave)
{
    const int killAfter[] = {1, 3, 17, 40, 85, 90, 170, 260, 333, 420};
    int before = 0;
    for (int saves : killAfter) {
        SCOPED_TRACE(saves);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = playUntilKilled(fds[1], 150);
        ::close(fds[1]);
        int last = before, n = 0;
        for (int i = 0; i < saves && ::read(fds[0], &n, sizeof n) == sizeof n; ++i)
            last = n;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (::read(fds[0], &n, sizeof n) == sizeof n)
            last = n;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto& so = MySqlLite::getLocal(PREFIX);
        auto& game = MySqlLite::getLocal(GAME);
        EXPECT_EQ(screen(), nullptr);
        EXPECT_FALSE(OneSQL::instance()->automaticRecoveryUsed());
        const int got = so.value("n").toInt();
        EXPECT_TRUE(got == last || got == last + 1) << got << " after " << last;
        // The game store is flushed second: it may lag the app-wide store by the save under way.
        const int gameGot = game.value("n").toInt();
        EXPECT_TRUE(gameGot == got || gameGot == got - 1) << gameGot << " beside " << got;
        auto board = game.value("board");
        ASSERT_TRUE(board.isContainer());
        EXPECT_EQ((*board.get<VecI>())[size_t(gameGot % 18)], gameGot);

        MySqlLite::shutdown();
        auto backup = SaveFileCheck::inspect(backupFile(), {PREFIX, GAME});
        EXPECT_TRUE(backup.sound() || backup.verdict == SaveFileCheck::Verdict::Empty) << backup.reason;
        EXPECT_LE(counterIn(rows(backupFile())), got);
        before = got;
    }
}

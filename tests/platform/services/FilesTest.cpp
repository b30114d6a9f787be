/*
 * Exercises the Files functions on real files inside a temporary folder that each test gets for
 * itself. The operations that can fail return a bool and can fill an error text. Several tests
 * read the result back and count the folder's entries, so leftover temporary files show up as well
 * as wrong contents. Two tests change process-wide settings, the storage path and the file size
 * limit, and put them back before their last checks.
 */
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>

using namespace rt;

namespace {

struct FilesTest : ::testing::Test {
    nltest::TempFolder dir;

    // The result of readText is dropped, so a failed read shows only as a mismatch in the text.
    std::string read(const std::string& path)
    {
        std::string text;
        Files::readText(path, text);
        return text;
    }
    std::size_t entries()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    std::string path = dir / "save.db";
    // The longer text goes first: overwriting in place without cutting the file would leave its
    // tail behind "second".
    ASSERT_TRUE(Files::writeText(path, "first version, rather long"));
    ASSERT_TRUE(Files::writeText(path, "second"));
    EXPECT_EQ(read(path), "second");
    EXPECT_EQ(entries(), 1u);
    std::uint64_t bytes = 0;
    ASSERT_TRUE(Files::size(path, bytes));
    EXPECT_EQ(bytes, 6u);
}

TEST_F(FilesTest, WriteCreatesMissingFolders)
{
    std::string path = dir / "shares/2026/note.txt";
    ASSERT_TRUE(Files::writeText(path, "寿司"));
    EXPECT_TRUE(Files::isFolder(dir / "shares/2026"));
    EXPECT_EQ(read(path), "寿司");
}

TEST_F(FilesTest, BinaryBytesRoundTrip)
{
    std::vector<unsigned char> bytes;
    // 7 is odd, so i * 7 cut to a byte runs through all 256 values, zero and line ends included.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<unsigned char>(i * 7));
    ASSERT_TRUE(Files::writeFile(dir / "blob", bytes));
    std::vector<unsigned char> back;
    ASSERT_TRUE(Files::readFile(dir / "blob", back));
    EXPECT_TRUE(back == bytes);
}

TEST_F(FilesTest, CopyOverwritesTheTarget)
{
    ASSERT_TRUE(Files::writeText(dir / "tmp.db", "downloaded save"));
    // The target is longer than the source, so a copy that leaves the old tail is caught.
    ASSERT_TRUE(Files::writeText(dir / "game.db", "old save that is longer"));
    ASSERT_TRUE(Files::copy(dir / "tmp.db", dir / "game.db"));
    EXPECT_EQ(read(dir / "game.db"), "downloaded save");
    EXPECT_EQ(read(dir / "tmp.db"), "downloaded save");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(FilesTest, AppendAddsAtTheEndAndCreatesTheFileAndItsFolders)
{
    ASSERT_TRUE(Files::appendText(dir / "logs/a.log", "one\n"));
    ASSERT_TRUE(Files::appendText(dir / "logs/a.log", "two\n"));
    EXPECT_EQ(read(dir / "logs/a.log"), "one\ntwo\n");
    std::string error;
    EXPECT_FALSE(Files::appendText(dir / "logs", "x", &error));
    EXPECT_NE(error.find(dir / "logs"), std::string::npos);
}

TEST_F(FilesTest, RemoveDeletesAFileOnce)
{
    ASSERT_TRUE(Files::writeText(dir / "tmp.db", "x"));
    EXPECT_TRUE(Files::exists(dir / "tmp.db"));
    EXPECT_TRUE(Files::remove(dir / "tmp.db"));
    EXPECT_FALSE(Files::exists(dir / "tmp.db"));
    std::string error;
    EXPECT_FALSE(Files::remove(dir / "tmp.db", &error));
    EXPECT_NE(error.find("tmp.db"), std::string::npos);
}

TEST_F(FilesTest, ModificationDateAndFreeSpaceAreReported)
{
    ASSERT_TRUE(Files::writeText(dir / "a", "x"));
    double ms = 0;
    ASSERT_TRUE(Files::modificationDate(dir / "a", ms));
    double now = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
    // Both are milliseconds since 1970. The minute of slack allows for a slow run, while a value
    // in seconds would miss by far.
    EXPECT_NEAR(ms, now, 60000.0);
    std::uint64_t free = 0;
    ASSERT_TRUE(Files::freeSpace(dir.path(), free));
    EXPECT_GT(free, 0u);
}

TEST_F(FilesTest, StorageAndInstallationPathsComeFromPaths)
{
    std::string oldStorage = Paths::appStorageDir();
    // This path is global. The check in between is an EXPECT, which doesn't end the test, so the
    // old path is restored even when it fails.
    Paths::setAppStorageDir(dir.path());
    EXPECT_EQ(Files::appStorage("image.igo"), dir / "image.igo");
    Paths::setAppStorageDir(oldStorage);
    EXPECT_EQ(Files::installation("master.db"), Paths::installDir() + "/master.db");
}

TEST_F(FilesTest, FailuresReturnFalseWithATextNamingThePath)
{
    ASSERT_TRUE(Files::writeText(dir / "plain", "a file, not a folder"));
    std::string missing = dir / "missing";
    // plain is a file, so a path below it can neither exist nor be created.
    std::string underFile = dir / "plain/inner.txt";
    std::vector<unsigned char> bytes;
    std::uint64_t n = 0;
    double ms = 0;
    // The lambdas hold references to the locals above, and each passes on the error text it is
    // given, so one loop can run them all.
    struct Case {
        const char* what;
        std::function<bool(std::string*)> op;
        std::string path;
    } cases[] = {
        {"read a missing file", [&](std::string* e) { return Files::readFile(missing, bytes, e); }, missing},
        {"read a folder", [&](std::string* e) { return Files::readFile(dir.path(), bytes, e); }, dir.path()},
        {"write under a file", [&](std::string* e) { return Files::writeText(underFile, "x", e); }, underFile},
        {"copy from a missing file", [&](std::string* e) { return Files::copy(missing, dir / "plain", e); }, missing},
        {"copy onto a folder path under a file",
         [&](std::string* e) { return Files::copy(dir / "plain", underFile, e); }, underFile},
        {"size of a missing file", [&](std::string* e) { return Files::size(missing, n, e); }, missing},
        {"size of a folder", [&](std::string* e) { return Files::size(dir.path(), n, e); }, dir.path()},
        {"date of a missing file", [&](std::string* e) { return Files::modificationDate(missing, ms, e); }, missing},
        {"free space of a missing folder", [&](std::string* e) { return Files::freeSpace(missing, n, e); }, missing},
        {"folders under a file", [&](std::string* e) { return Files::createFolders(underFile, e); }, underFile},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(c.op(&error)) << c.what;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
    }
    // The refused copies had this file as target and as source; neither may have changed it.
    EXPECT_EQ(read(dir / "plain"), "a file, not a folder");
}

TEST_F(FilesTest, AWriteThatFailsHalfwayKeepsTheOldFile)
{
    std::string path = dir / "save.db";
    ASSERT_TRUE(Files::writeText(path, "the old save"));

    // The volume fills up part-way through: the file size limit makes the write stop there.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, since a process without privileges can't raise its hard limit
    // again. The 1 MiB text then stops at 64 KiB.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = Files::writeText(path, std::string(1024 * 1024, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The limit is back before the checks because it holds for the whole process, the test's own
    // report included.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read(path), "the old save");
    EXPECT_EQ(entries(), 1u);
}

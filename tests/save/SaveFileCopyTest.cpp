#include "TransferFixture.h"

#include <unistd.h>

using namespace savetest;

namespace {

// Every flush to disk of the save's copies, in order, with what the file being replaced held at
// that moment (for a temporary file beside it).
struct SyncRecorder {
    struct Sync {
        std::string path;
        std::string targetThen;
    };
    std::vector<Sync> syncs;

    void start()
    {
        SaveConfig::instance().syncFile = [this](int fd, const std::string& path) {
            const std::string tail = ".part";
            bool part = path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
            syncs.push_back({path, part ? readAll(path.substr(0, path.size() - tail.size())) : ""});
            return ::fsync(fd) == 0;
        };
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (auto& s : syncs)
            out.push_back(s.path);
        return out;
    }
};

} // namespace

// A copy that replaces a file goes to a temporary file beside it, is flushed to disk while the
// file still holds its old bytes, and is renamed over it: a second name of the old file (a hard
// link) keeps the old bytes whole, which an in-place copy would have overwritten.
class SaveFileCopyTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        rec_.start();
    }

    // A second name for `file`, to see whether it was rewritten in place.
    std::string linkTo(const std::string& file)
    {
        std::string link = (root_ / ("link" + std::to_string(++links_))).string();
        EXPECT_EQ(::link(file.c_str(), link.c_str()), 0);
        return link;
    }

    // The database, its backup, and the open database's log beside it.
    void expectNoTemporaryFiles()
    {
        for (auto& e : fs::directory_iterator(storage_)) {
            std::string name = e.path().string();
            EXPECT_TRUE(e.path().extension() == ".db" || name == dbFile() + "-wal" || name == dbFile() + "-shm") << name;
        }
    }

    std::string backupPart() const { return backupFile() + ".part"; }
    std::string dbPart() const { return dbFile() + ".part"; }

    int links_ = 0;
    SyncRecorder rec_;
};

TEST_F(SaveFileCopyTest, TheBackupIsSyncedBesideItAndRenamedOverIt)
{
    so_->data["money"] = "2";
    so_->flush();
    const std::string old = readAll(backupFile());
    std::string link = linkTo(backupFile());
    rec_.syncs.clear();
    ASSERT_TRUE(so_->backupEXE());
    ASSERT_EQ(rec_.paths(), (std::vector<std::string>{backupPart(), storage_}));
    EXPECT_TRUE(sameBytes(rec_.syncs[0].targetThen, old));
    EXPECT_TRUE(sameBytes(readAll(link), old));
    EXPECT_TRUE(sameBytes(readAll(backupFile()), asCopied(readAll(dbFile()))));
    expectNoTemporaryFiles();
}

TEST_F(SaveFileCopyTest, TheImportsInstallAndItsRollbackAreSyncedBesideTheDatabaseAndRenamedOverIt)
{
    auto [key, id] = sendFromFirstDevice();
    const std::string sent = *server_.stored(key, id);

    otherDevice("installs");
    so_->data["money"] = "1";
    so_->flush();
    std::string link = linkTo(dbFile());
    rec_.syncs.clear();
    ASSERT_EQ(import(key, id), 1);
    // The backup after the download, the copy to roll back to, then the install: the database still
    // held the save the copy to roll back to took when the install was synced.
    ASSERT_EQ(rec_.paths(), (std::vector<std::string>{backupPart(), storage_, backupPart(), storage_, dbPart(), storage_}));
    EXPECT_TRUE(sameBytes(asCopied(rec_.syncs[4].targetThen), readAll(backupFile())));
    EXPECT_EQ(rows(backupFile()), std::vector<std::string>{"money=1:P"});
    EXPECT_TRUE(sameBytes(readAll(link), rec_.syncs[4].targetThen));
    EXPECT_TRUE(sameBytes(readAll(dbFile()), sent));
    expectNoTemporaryFiles();

    otherDevice("rolls_back");
    so_->data["money"] = "1";
    so_->flush();
    server_.downloadOverride = craftedSave("another_key", {{"savekey", "OTHERKEY", "P"}});
    const auto before = saveIn(dbFile());
    rec_.syncs.clear();
    ASSERT_EQ(import(key, id), 0);
    ASSERT_EQ(rec_.paths(),
              (std::vector<std::string>{backupPart(), storage_, backupPart(), storage_, dbPart(), storage_, dbPart(), storage_}));
    EXPECT_TRUE(sameBytes(asCopied(rec_.syncs[4].targetThen), readAll(backupFile())));
    EXPECT_TRUE(sameBytes(rec_.syncs[6].targetThen, *server_.downloadOverride));
    EXPECT_EQ(saveIn(dbFile()), before);
    expectNoTemporaryFiles();
}

TEST_F(SaveFileCopyTest, TemporaryFilesLeftByACrashAreRemovedAtTheNextStart)
{
    so_->data["money"] = "3";
    so_->flush();
    ASSERT_TRUE(so_->backupEXE());
    MySqlLite::shutdown();
    for (const std::string& f : {dbPart(), backupPart(), dbFile() + "tmp"})
        writeBytes(f, "half a copy");
    auto& so = restart();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(so.data["money"].text(), "3");
    expectNoTemporaryFiles();
}

#include "SaveFixture.h"

#include "save/StorageMessages.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace savetest;

class StorageErrorsTest : public SaveFixture {};

// NOTE: the folder is made read-only for this process, or, when it runs as root (whom no mode
// stops), for a child that drops to the unprivileged "nobody".
TEST_F(StorageErrorsTest, ReadOnlyDataFolderSaysItCannotBeWrittenAtStart)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const auto open = readOnly | fs::perms::owner_write;
    fs::permissions(root_, open);
    fs::permissions(install_, open);
    struct Case {
        const char* name;
        bool saved;
    };
    for (const Case& c : {Case{"a save in it", true}, Case{"a first run", false}}) {
        SCOPED_TRACE(c.name);
        if (c.saved)
            saveOnce("100");
        const std::string before = readAll(dbFile());
        fs::permissions(storage_, readOnly);
        for (const std::string& f : {dbFile(), backupFile()})
            if (fs::exists(f))
                fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    std::_Exit(3);
                auto& so = MySqlLite::getLocal(PREFIX);
                // The folder cannot be written, whatever space the volume has.
                bool atStart = screen() && screen()->message() == StorageMessages::folderNotWritable(storage_);
                so.data["money"] = "1";
                so.flush();
                bool stillStorage = screen() && screen()->message().rfind("データの書き込みに失敗しました", 0) == 0;
                std::_Exit(atStart && stillStorage && readAll(dbFile()) == before ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "the data folder cannot be written");
        fs::permissions(storage_, open);
        for (auto& e : fs::directory_iterator(storage_))
            fs::permissions(e.path(), open);
    }
}

TEST_F(StorageErrorsTest, SqlErrorTextIsShownAsItStandsNotAsMarkup)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    const std::string raised = "<font size='99'>big</font> & <b>bold</b>";
    execOn(dbFile(), "CREATE TRIGGER refuse BEFORE INSERT ON etc_data_nabelune BEGIN SELECT RAISE(ABORT, \"" + raised +
                         "\"); END");
    so.data["a"] = 1;
    so.flush();
    ASSERT_NE(screen(), nullptr);
    const std::string shown = screen()->messageField().text();
    EXPECT_EQ(shown.rfind("SQLエラー\n-------------------\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n" + raised + "\n"), std::string::npos) << shown;
    EXPECT_EQ(screen()->messageHtml().find("<b>"), std::string::npos);
}

TEST_F(StorageErrorsTest, FileFailingItsQuickCheckIsLoggedAsDamaged)
{
    saveOnce("100");
    // One page more than the file uses: it opens, and its quick check names the stray page.
    std::string bytes = readAll(dbFile());
    const size_t page = 4096;
    uint32_t pages = static_cast<uint32_t>(bytes.size() / page) + 1;
    bytes.resize(pages * page, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[28 + i] = static_cast<char>(pages >> (8 * (3 - i)));
    writeBytes(dbFile(), bytes);
    databaseNewer();
    ::testing::internal::CaptureStderr();
    MySqlLite::getLocal(PREFIX);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(log.find(dbFile() + " is damaged: *** in database main *** Page " + std::to_string(pages) + " is never used"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("not an error"), std::string::npos) << log;
}

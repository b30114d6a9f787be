/*
 * Checks how a store's in-memory map and its rows in the database file keep in step: what a flush
 * writes, what a restart reads back, and which screen a failed write brings up. The tests change
 * so.data, flush, then look at the file itself, at the statements the write connection ran, or at
 * the store a restart gives. The last tests cover the two comparisons, loose equality for scalars
 * and strict content for containers, and the install dates.
 */
#include "SaveFixture.h"

#include "save/MyDB.h"
#include "save/StorageMessages.h"

#include "platform/Clock.h"

#include <cmath>

using namespace savetest;

namespace {

// Records every statement the write connection runs from now on.
struct StatementTrace {
    // SQLite calls back as each statement starts, with `this` handed over as the context pointer.
    // The text recorded is the statement as prepared, with its parameters unfilled, so counting by
    // the opening keyword works whatever values are bound.
    explicit StatementTrace(sqlite3* db)
    {
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void* self, void* p, void*) {
                auto* st = static_cast<sqlite3_stmt*>(p);
                static_cast<StatementTrace*>(self)->sql.push_back(sqlite3_sql(st));
                return 0;
            },
            this);
    }
    std::vector<std::string> sql;
    // A match at position 0 only, so a keyword further inside a statement does not count.
    int count(const std::string& head) const
    {
        int n = 0;
        for (auto& s : sql)
            n += s.rfind(head, 0) == 0;
        return n;
    }
};

} // namespace

class MySqlLiteTest : public SaveFixture {};

TEST_F(MySqlLiteTest, KeyNeverWrittenIsAbsentAndReadsAsZero)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_EQ(so.data.count("ini"), 0u);
    EXPECT_EQ(so.data["ini"].toInt(), 0);
}

TEST_F(MySqlLiteTest, ValuesSurviveARestartInTheirReadBackForms)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["n"] = 5;
    so.data["f"] = 1.0 / 3.0;
    so.data["big"] = 1e21;
    so.data["t"] = "hello";
    so.data["b"] = true;
    so.data["bt"] = "true";
    so.data["v"] = SaveValue(std::make_shared<VecI>(VecI{3, -1, 0}));
    so.flush();

    auto& again = restart();
    EXPECT_EQ(again.data["n"].text(), "5");
    // Floats come back bit-exact, not rounded to 15 digits.
    EXPECT_EQ(again.data["f"].toNumber(), 1.0 / 3.0);
    EXPECT_EQ(again.data["big"].toNumber(), 1e21);
    EXPECT_EQ(again.data["t"].text(), "hello");
    ASSERT_TRUE(again.data["b"].isBool());
    EXPECT_TRUE(again.data["b"].boolean());
    // The text "true" was stored, but a boolean comes back: after a restart b and bt can no longer
    // be told apart.
    ASSERT_TRUE(again.data["bt"].isBool());
    EXPECT_EQ(*again.data["v"].get<VecI>(), (VecI{3, -1, 0}));
}

// The shell reads the app-wide store through AppStore: numbers the way the game's readers take
// them (stored texts by their numeric reading), its default only where nothing is stored.
TEST_F(MySqlLiteTest, TheShellsNumbersReadStoredValuesAndFallBackOnlyOnNothing)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    AppStore& store = so;
    store.setNumber("lastAppData", 1798372800);
    so.data["zero"] = 0;
    so.data["text"] = "12.5";
    so.data["word"] = "yes";
    so.data["nothing"] = SaveValue::null();
    so.data["undefined"] = SaveValue();
    // Before any flush, a stored null and an undefined value already count as nothing stored, so
    // the caller's default is returned.
    EXPECT_EQ(store.number("nothing", -1), -1);
    EXPECT_EQ(store.number("undefined", -1), -1);
    store.flush();

    AppStore& again = restart();
    struct Case {
        const char* key;
        double want;
    };
    for (auto c : {Case{"lastAppData", 1798372800}, Case{"zero", 0}, Case{"text", 12.5}, Case{"nothing", -1},
                   Case{"never written", -1}})
        EXPECT_EQ(again.number(c.key, -1), c.want) << c.key;
    // "yes" is stored but has no numeric reading, so the answer is NaN and not the default. The
    // default would hide that a value exists.
    EXPECT_TRUE(std::isnan(again.number("word", -1)));
}

TEST_F(MySqlLiteTest, FlushWritesOnlyChangedKeysInOneTransaction)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    // The test keeps its own pointer to the vector the store holds. A later write through it
    // changes the store's value with no assignment, so flush can notice only by comparing contents
    // with what was last written.
    auto vec = std::make_shared<VecI>(VecI{1, 2, 3});
    so.data["a"] = "5";
    so.data["b"] = 7;
    so.data["vec"] = SaveValue(vec);
    so.data["arr"] = SaveValue::array({"x", 1});
    so.flush();

    // Tracing starts after the first flush, so its four inserts stay out of the counts.
    StatementTrace trace(OneSQL::instance()->writeConnection());
    so.data["a"] = 5;                                   // loosely equal: nothing
    so.data["arr"] = SaveValue::array({"x", 1});        // a new array with the same elements: nothing
    (*vec)[1] = 20;                                     // changed in place: one update
    so.flush();

    EXPECT_EQ(trace.count("BEGIN"), 1);
    EXPECT_EQ(trace.count("UPDATE"), 1);
    EXPECT_EQ(trace.count("INSERT"), 0);
    EXPECT_EQ(trace.count("DELETE"), 0);
    EXPECT_EQ(trace.count("COMMIT"), 1);
    // Of the four rows a is the first and vec the last, at index 3. A vector is stored with a
    // newline after each element, and the type follows the colon.
    EXPECT_EQ(rows(dbFile())[3], "vec=1\n20\n3\n:VI");

    so.data["a"] = 6;
    so.flush();
    // The trace is never reset: one update from the flush before plus one for a makes 2.
    EXPECT_EQ(trace.count("UPDATE"), 2);
    EXPECT_EQ(rows(dbFile())[0], "a=6:P");
}

TEST_F(MySqlLiteTest, FlushWithoutChangeWritesNoRowAndLeavesBackupMark)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.flush();
    // The backup clears the mark, so whatever sets it afterwards comes from the flush under test.
    ASSERT_TRUE(so.backupEXE());
    ASSERT_FALSE(OneSQL::instance()->writtenSinceBackup());
    StatementTrace trace(OneSQL::instance()->writeConnection());
    so.flush();
    EXPECT_EQ(trace.count("BEGIN"), 1); // the transaction is opened all the same
    EXPECT_EQ(trace.count("UPDATE") + trace.count("INSERT") + trace.count("DELETE"), 0);
    EXPECT_FALSE(OneSQL::instance()->writtenSinceBackup());
}

TEST_F(MySqlLiteTest, NullDeletesTheRowAtEveryFlushAndIsAbsentAfterRestart)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["gone"] = "x";
    so.flush();
    so.data["gone"] = SaveValue::null();
    so.flush();
    EXPECT_TRUE(rows(dbFile()).empty());
    // The null stays in the map after its row is gone. That is why the next flush sends the DELETE
    // again.
    EXPECT_TRUE(so.data["gone"].isNull());

    ASSERT_TRUE(so.backupEXE());
    StatementTrace trace(OneSQL::instance()->writeConnection());
    so.flush();
    EXPECT_EQ(trace.count("DELETE"), 1);
    // The repeated DELETE finds no row, yet it still counts as a write since the backup.
    EXPECT_TRUE(OneSQL::instance()->writtenSinceBackup());

    EXPECT_EQ(restart().data.count("gone"), 0u);
}

TEST_F(MySqlLiteTest, ReadingAMissingKeyThroughTheMapWritesNothing)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    ASSERT_TRUE(so.backupEXE());
    StatementTrace trace(OneSQL::instance()->writeConnection());
    // A key that was only read is undefined, not null. Flush must tell the two apart, or each read
    // of a missing key would send a DELETE and mark the database as written.
    EXPECT_EQ(so.data["never"].toInt(), 0);
    EXPECT_TRUE(so.value("other").isUndefined());
    so.flush();
    EXPECT_EQ(trace.count("DELETE"), 0);
    EXPECT_FALSE(OneSQL::instance()->writtenSinceBackup());
}

TEST_F(MySqlLiteTest, SameKeyInTwoStoresNamesTwoRowsInOneFile)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    // Counted once the first store is open, so the database file is already there and only a file
    // added by the second store could change the number.
    auto filesBefore = std::distance(fs::directory_iterator(storage_), fs::directory_iterator());
    auto& game = MySqlLite::getLocal("gameMain");
    EXPECT_EQ(std::distance(fs::directory_iterator(storage_), fs::directory_iterator()), filesBefore);
    so.data["k"] = "app";
    game.data["k"] = "game";
    so.flush();
    game.flush();
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"k=app:P"});
    EXPECT_EQ(rows(dbFile(), "gameMain"), std::vector<std::string>{"k=game:P"});
    // Asking for a name again gives the same object, so two callers share one map and cannot
    // overwrite each other's changes from separate copies.
    EXPECT_EQ(&MySqlLite::getLocal("gameMain"), &game);
}

TEST_F(MySqlLiteTest, FailingThirdStatementCommitsNothingAndShowsTheSqlErrorScreen)
{
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.data["b"] = 1;
    so.flush();
    // The trigger is added after the start has checked the file, and it refuses only key c. The
    // updates of a and b can therefore succeed before the insert fails, which shows that they are
    // rolled back with it.
    execOn(dbFile(), "CREATE TRIGGER refuse BEFORE INSERT ON etc_data_nabelune WHEN NEW.key = 'c' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    so.data["a"] = 2;
    so.data["b"] = 2;
    so.data["c"] = 2;
    so.flush();

    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message().rfind("SQLエラー<br>-------------------<br>", 0), 0u);
    EXPECT_NE(screen()->message().find("refused"), std::string::npos);
    so.data["a"] = 3;
    so.flush(); // the failed state writes nothing more
    EXPECT_EQ(rows(dbFile()), (std::vector<std::string>{"a=1:P", "b=1:P"}));
    execOn(dbFile(), "DROP TRIGGER refuse"); // this test's tool, which the next start would refuse
    // Neither the 2 of the failed flush nor the 3 set after it reached the file, so the restart
    // reads the last committed value.
    EXPECT_EQ(restart().data["a"].text(), "1");
}

TEST_F(MySqlLiteTest, FullStorageShowsTheStorageFullScreenWithTheBytesLeft)
{
    // A fixed figure in place of the real free space, so the message can be compared whole, digit
    // grouping included.
    SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(51234567); };
    auto& so = MySqlLite::getLocal(PREFIX);
    so.data["a"] = 1;
    so.flush();
    // SQLite does not set this limit below the current size, so the file simply cannot grow. The
    // 100000-byte text needs new pages and fails as on a full disk.
    exec(OneSQL::instance()->writeConnection(), "PRAGMA max_page_count = 2");
    so.data["a"] = 2;
    so.data["big"] = std::string(100000, 'x');
    so.flush();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->message(), "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>"
                                   "残容量：51,234,567 byte");
    // The change of a to 2 would have fitted, but it shares the transaction with the big value and
    // is lost with it.
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"a=1:P"});
}

TEST_F(MySqlLiteTest, RowOfUnknownTypeIsKeptAsTextAndNotRewritten)
{
    makeDatabase(dbFile(), {{"odd", "1\n2\n", "QQ"}});
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_EQ(so.data["odd"].text(), "1\n2\n");
    // Writing the row back would replace its type QQ with that of plain text, so an unchanged
    // value has to keep the type it was loaded with.
    so.flush();
    EXPECT_EQ(rows(dbFile()), std::vector<std::string>{"odd=1\n2\n:QQ"});
}

TEST_F(MySqlLiteTest, StoreOverATableOfAnotherLayoutLoadsNothingAndReportsADamagedFile)
{
    // The table has to exist before the first getLocal, which is where the file is checked.
    execOn(dbFile(), "CREATE TABLE etc_data_nabelune (a INTEGER)");
    execOn(dbFile(), "INSERT INTO etc_data_nabelune VALUES (1)");
    const std::string before = readAll(dbFile());
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_TRUE(so.data.empty());
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->buttonLabel(), StorageMessages::RESTORE_BUTTON);
    so.data["x"] = 1;
    so.flush();
    EXPECT_EQ(OneSQL::instance()->failedState(), OneSQL::FAILED_SCREEN);
    EXPECT_TRUE(sameBytes(readAll(dbFile()), before)); // the foreign table is left as it was
}

TEST_F(MySqlLiteTest, GetInstanceIsNoneBeforeTheFirstStore)
{
    // Asking for the instance does not create a store, so callers must be ready for null until
    // getLocal has run.
    EXPECT_EQ(MySqlLite::getInstance(), nullptr);
    auto& so = MySqlLite::getLocal(PREFIX);
    EXPECT_EQ(MySqlLite::getInstance(), &so);
}

// Flush skips a value loosely equal to the stored one, so these cases decide what gets written. A
// number and a text compare as numbers, with spaces trimmed and "" read as 0, while two texts
// compare as texts: 5 equals "5.0", but "5" does not. A boolean counts as 1 or 0, so true equals
// "1" but not "true", which has no numeric reading.
TEST(LooseEquals, ScalarCases)
{
    struct Case {
        SaveValue a, b;
        bool equal;
    };
    const Case cases[] = {
        {SaveValue("5"), SaveValue(5), true},
        {SaveValue(5), SaveValue("5.0"), true},
        {SaveValue(" 5 "), SaveValue(5), true},
        {SaveValue(""), SaveValue(0), true},
        {SaveValue("5"), SaveValue("5.0"), false},
        {SaveValue("abc"), SaveValue("abc"), true},
        {SaveValue("abc"), SaveValue(0), false},
        {SaveValue(true), SaveValue(1), true},
        {SaveValue(false), SaveValue(0), true},
        {SaveValue(true), SaveValue("1"), true},
        {SaveValue(true), SaveValue("true"), false},
        {SaveValue(true), SaveValue(false), false},
        {SaveValue(NAN), SaveValue(NAN), false},
        {SaveValue("NaN"), SaveValue(NAN), false},
        {SaveValue(0.1), SaveValue("0.1"), true},
        {SaveValue(1e21), SaveValue("1e+21"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looseEquals(c.a, c.b), c.equal) << c.a.toString() << " vs " << c.b.toString();
}

// Stricter than the scalar comparison: element types, lengths and the kind of container all count,
// down through nested arrays. Even an empty array and an empty VecI differ.
TEST(SameContent, ContainerCases)
{
    auto arr = [](SaveArray a) { return SaveValue::array(std::move(a)); };
    EXPECT_TRUE(sameContent(arr({1, "a", true}), arr({1, "a", true})));
    EXPECT_FALSE(sameContent(arr({1}), arr({"1"})));       // a number and its text differ
    EXPECT_FALSE(sameContent(arr({1}), arr({1, 1})));
    EXPECT_TRUE(sameContent(arr({arr({1, 2})}), arr({arr({1, 2})})));
    EXPECT_FALSE(sameContent(arr({arr({1, 2})}), arr({arr({1, 3})})));
    EXPECT_FALSE(sameContent(SaveValue(std::make_shared<VecI>(VecI{1})), SaveValue(std::make_shared<VecUI>(VecUI{1}))));
    EXPECT_FALSE(sameContent(arr({}), SaveValue(std::make_shared<VecI>())));
}

TEST_F(MySqlLiteTest, InstallRecordStampsTheFirstDateOnceAndTheLatestEveryStart)
{
    // Midday keeps the local date on 5 March in time zones up to nearly twelve hours either side
    // of UTC.
    rt::VirtualClock clock(1741132800000.0 + 12 * 3600000.0); // 5 March 2025, midday UTC
    rt::setClock(&clock);
    auto& so = MySqlLite::getLocal(PREFIX);
    MyDB()._install(so);
    EXPECT_EQ(so.data["install"].toInt(), 1);
    std::string first = so.data["install_date_label"].toString();
    // The first four characters, the year, are cut off before comparing.
    EXPECT_EQ(first.substr(4), "-03-05");

    // Forty days on from 5 March: 26 reach 31 March and the other 14 lead to 14 April.
    clock.advance(40 * 86400000.0);
    auto& again = restart();
    MyDB()._install(again);
    // The clock is a local of this test, so it must be unhooked before it goes out of scope.
    rt::setClock(nullptr);
    EXPECT_EQ(again.data["install_date_label"].toString(), first);
    EXPECT_EQ(again.data["active_label"].toString().substr(4), "-04-14");
    // No _install follows this restart, so the date can only come from what was stored.
    EXPECT_EQ(restart().data["active_label"].toString().substr(4), "-04-14");
}

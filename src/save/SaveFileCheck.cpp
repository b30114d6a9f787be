/*
 * Judges a save file in stages, the cheap ones first: existence, size and raw header bytes, then
 * SQLite's own view of the schema, an integrity check and a look for rows. The first stage that
 * fails settles the verdict, and its reason travels back in the result. The database connection
 * lives only within one inspection and is closed on each path that opened it. The write counter
 * takes a separate path that reads the header bytes and needs no connection.
 */
#include "save/SaveFileCheck.h"

#include "save/MySqlLite.h"
#include "save/SaveConfig.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Works on its own copy and empties both table sets, so a damaged result never lists tables found
// before the failure.
SaveFileCheck damaged(SaveFileCheck c, std::string why)
{
    c.verdict = SaveFileCheck::Verdict::Damaged;
    c.reason = std::move(why);
    c.tables.clear();
    c.tablesWithRows.clear();
    return c;
}

constexpr size_t HEADER_BYTES = 100;

// None when the file is missing, shorter than 100 bytes or lacks the signature. The 16 bytes
// compared are the 15 visible characters and their closing zero, hence the explicit length.
std::optional<std::string> header(const std::string& file)
{
    std::string h(HEADER_BYTES, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(h.data(), static_cast<std::streamsize>(h.size()));
    if (in.gcount() != static_cast<std::streamsize>(h.size()) || h.compare(0, 16, std::string("SQLite format 3", 16)) != 0)
        return std::nullopt;
    return h;
}

// The header's read and write versions are 2 in write-ahead-log mode: such a file keeps recent
// writes beside it, which a whole-file copy would lose. Only the live database is kept so.
bool writeAheadLog(const std::string& file)
{
    auto h = header(file);
    return h && ((*h)[18] == 2 || (*h)[19] == 2);
}

// SQLite returns a null pointer for a NULL column, which must not reach std::string; it becomes an
// empty string here.
std::string text(sqlite3_stmt* st, int col)
{
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? t : "";
}

} // namespace

std::optional<uint32_t> SaveFileCheck::writeCounter(const std::string& file)
{
    auto h = header(file);
    if (!h)
        return std::nullopt;
    // The counter is stored big-endian in bytes 60 to 63: 00 00 01 02 gives 1 * 256 + 2 = 258 on
    // any machine.
    uint32_t n = 0;
    for (size_t i = 60; i < 64; ++i)
        n = (n << 8) | static_cast<unsigned char>((*h)[i]);
    return n;
}

SaveFileCheck SaveFileCheck::inspect(const std::string& file, const std::set<std::string>& stores, Access access)
{
    SaveFileCheck c;
    std::error_code ec;
    if (!fs::exists(file, ec))
        return ec ? damaged(c, "it cannot be looked at: " + ec.message()) : c;
    auto size = fs::file_size(file, ec);
    if (ec)
        return damaged(c, "its size cannot be read: " + ec.message());
    if (size == 0) {
        c.verdict = Verdict::Empty;
        return c;
    }
    // Exactly 8388608 bytes still passes; one more is refused before SQLite opens the file.
    if (size > MAX_SAVE_BYTES) {
        c = damaged(c, "it is " + std::to_string(size) + " bytes, more than a save ever holds (" +
                           std::to_string(MAX_SAVE_BYTES) + ")");
        c.tooLarge = true;
        return c;
    }
    if (access == Access::ReadOnly && writeAheadLog(file))
        return damaged(c, "it is in write-ahead-log mode");

    // The schema as SQLite keeps it: the create statement without "IF NOT EXISTS".
    std::map<std::string, std::string> expected;
    for (const auto& p : stores) {
        std::string sql = MySqlLite::createStatement(p);
        expected[MySqlLite::tableName(p)] = "CREATE TABLE " + sql.substr(sql.find(MySqlLite::tableName(p)));
    }

    sqlite3* db = nullptr;
    // Distrusting its schema: nothing in the file runs while it is read.
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // A failed open usually still yields a handle, which holds the message and has to be closed;
    // closing null does nothing.
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return damaged(c, "it does not open as a database: " + why);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db, SaveConfig::instance().busyTimeoutMs);

    // True when the rows run out or onRow stops early, false on an SQLite error. A callback that
    // stops because of what it saw must therefore record it itself, as the schema query does in
    // `unexpected`.
    auto query = [&](const std::string& sql, auto onRow) -> bool {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                if (!onRow(st)) {
                    rc = SQLITE_DONE;
                    break;
                }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };

    std::string unexpected;
    bool any = false;
    bool read = query("SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* st) {
        any = true;
        std::string type = text(st, 0), name = text(st, 1), table = text(st, 2);
        bool hasSql = sqlite3_column_type(st, 3) != SQLITE_NULL;
        auto it = expected.find(name);
        if (type == "table" && it != expected.end() && hasSql && text(st, 3) == it->second) {
            c.tables.insert(name);
            return true;
        }
        // SQLite makes this index itself for a primary key and stores no SQL for it. An index with
        // SQL, or one numbered _2, counts as unexpected.
        if (type == "index" && !hasSql && expected.count(table) && name == "sqlite_autoindex_" + table + "_1")
            return true;
        unexpected = type + " " + name;
        return false;
    });
    std::string why;
    if (!read)
        why = std::string("its schema does not read: ") + sqlite3_errmsg(db);
    else if (!unexpected.empty())
        why = "it holds an unexpected " + unexpected;
    else if (any) {
        std::string verdict;
        // The limit of 1 ends the check at the first problem, and the first row is either "ok" or
        // that problem.
        if (!query("PRAGMA integrity_check(1)", [&](sqlite3_stmt* st) {
                verdict = text(st, 0);
                return false;
            }))
            why = std::string("its integrity check does not run: ") + sqlite3_errmsg(db);
        else if (verdict != "ok") {
            for (char& ch : verdict)
                if (ch == '\n')
                    ch = ' ';
            why = "its integrity check fails: " + verdict;
        }
    }
    // Names in c.tables matched an expected store table, so no text chosen by the file enters this
    // SQL.
    for (const auto& t : c.tables)
        if (why.empty())
            query("SELECT 1 FROM " + t + " LIMIT 1", [&](sqlite3_stmt*) {
                c.tablesWithRows.insert(t);
                return false;
            });
    // Read before the close, while the handle still holds the failing query's code; the row
    // queries are skipped once `why` is set, so they cannot overwrite it. The mask reduces an
    // extended code to its primary one: 261 (SQLITE_BUSY_RECOVERY) becomes 5, SQLITE_BUSY.
    int lastError = sqlite3_errcode(db) & 0xff;
    sqlite3_close_v2(db);
    if (!why.empty()) {
        c = damaged(c, why);
        c.inUse = lastError == SQLITE_BUSY || lastError == SQLITE_LOCKED;
        return c;
    }
    c.verdict = any ? Verdict::Sound : Verdict::Empty;
    return c;
}

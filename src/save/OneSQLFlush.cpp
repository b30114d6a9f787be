#include "save/OneSQL.h"

#include <sqlite3.h>

#include <cmath>

namespace {

bool isInt32(double d) { return std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0 && !(d == 0 && std::signbit(d)); }

// The value and type parameters of a row. Integers are bound as integers; other numbers as their
// shortest exact decimal text, so that a stored number reads back as the very same double (the
// column's text affinity would keep only 15 digits of a bound float).
void bindValue(sqlite3_stmt* st, int valueIdx, int typeIdx, const SaveValue& v)
{
    std::string text, code = "P";
    if (v.isContainer()) {
        std::tie(text, code) = OneSQL::arrayTOcsv(v);
    } else if (v.isNumber() && isInt32(v.number())) {
        sqlite3_bind_int(st, valueIdx, static_cast<int>(v.number()));
        sqlite3_bind_text(st, typeIdx, "P", 1, SQLITE_TRANSIENT);
        return;
    } else {
        text = v.toString();
    }
    sqlite3_bind_text(st, valueIdx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, typeIdx, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
}

bool changed(const SaveValue& prev, const SaveValue& cur)
{
    if (prev.isContainer() != cur.isContainer())
        return true;
    if (cur.isContainer())
        return !sameContent(prev, cur);
    return !looseEquals(prev, cur);
}

} // namespace

bool OneSQL::step(sqlite3_stmt* st)
{
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE)
        return true;
    statementFailed(write_, sqlite3_extended_errcode(write_), sqlite3_sql(st));
    return false;
}

void OneSQL::flush(SaveData& data, SaveData& dataLast, SqlStatement& insert, SqlStatement& update, SqlStatement& del)
{
    if (failed_ || !write_)
        return;
    sqlite3_stmt* ins = ready(insert);
    sqlite3_stmt* upd = ready(update);
    sqlite3_stmt* dlt = ready(del);
    if (!ins || !upd || !dlt)
        return;
    sqlite3_stmt* begin = ready(*begin_);
    sqlite3_stmt* commit = ready(*commit_);
    if (!begin || !commit || !step(begin))
        return;
    std::vector<std::pair<std::string, SaveValue>> remembered;
    auto keyParam = [](sqlite3_stmt* st, const std::string& key) {
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":key"), key.c_str(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
    };
    bool ok = true;
    bool wrote = false;
    // Both maps are in key order: one walk through both finds every key's previous value.
    auto last = dataLast.begin();
    for (auto& [key, cur] : data) {
        while (last != dataLast.end() && last->first < key)
            ++last;
        auto it = last != dataLast.end() && last->first == key ? last : dataLast.end();
        const SaveValue prev = it == dataLast.end() ? SaveValue::null() : it->second;
        sqlite3_stmt* st = nullptr;
        // NOTE: reading a missing key through `data[key]` leaves an undefined entry behind; with no
        // row under it that is no change, not a delete at every flush.
        if (cur.isUndefined() && prev.isNull())
            continue;
        if (prev.isNull() && !cur.isNullish()) {
            st = ins;
        } else if (cur.isNullish()) {
            st = dlt;
        } else {
            // Encoding first: it replaces undefined and NaN elements in the caller's array, and the
            // comparison sees the array as it will be written.
            if (cur.isContainer())
                replaceUnwritable(cur);
            if (changed(prev, cur))
                st = upd;
        }
        if (!st)
            continue;
        sqlite3_clear_bindings(st);
        keyParam(st, key);
        if (st != dlt)
            bindValue(st, sqlite3_bind_parameter_index(st, ":value"), sqlite3_bind_parameter_index(st, ":type"), cur);
        if (!step(st)) {
            ok = false;
            break;
        }
        written_ = true;
        wrote = true;
        remembered.emplace_back(key, st == dlt ? SaveValue::null() : cur.deepCopy());
    }
    uint32_t count = writeCount_;
    if (ok && wrote)
        ok = raiseWriteCount(count);
    if (ok)
        ok = step(commit);
    if (!ok) {
        if (write_)
            sqlite3_exec(write_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    writeCount_ = count;
    for (auto& [key, v] : remembered)
        dataLast[key] = std::move(v);
}

// In the flush's own transaction, so that the counter moves exactly with the rows.
bool OneSQL::raiseWriteCount(uint32_t& next)
{
    next = writeCount_ >= 0x7fffffffu ? 1 : writeCount_ + 1;
    const std::string sql = "PRAGMA user_version = " + std::to_string(next);
    if (int rc = sqlite3_exec(write_, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        statementFailed(write_, sqlite3_extended_errcode(write_), sql);
        return false;
    }
    return true;
}

/*
 * Mirrors one database table per prefix in memory. Constructing a store creates its table if
 * needed and loads the rows into two maps: `data`, which callers change, and `dataLast_`, the
 * state that `flush()` hands over for comparison. The stores live in a process-wide registry and
 * share the single OneSQL, which the first of them creates. Transfer calls go to one SaveTransfer
 * per store, made on first use.
 */
#include "save/MySqlLite.h"

#include "save/SaveTransfer.h"

#include <cstdio>

namespace {
std::map<std::string, std::unique_ptr<MySqlLite>>& registry()
{
    static std::map<std::string, std::unique_ptr<MySqlLite>> r;
    return r;
}
} // namespace

MySqlLite& MySqlLite::getLocal(const std::string& prefix)
{
    auto& r = registry();
    auto it = r.find(prefix);
    if (it == r.end())
        it = r.emplace(prefix, std::make_unique<MySqlLite>(prefix)).first;
    return *it->second;
}

MySqlLite* MySqlLite::getInstance()
{
    auto& r = registry();
    // The map is sorted, so this is the store with the smallest prefix, not the one opened first.
    return r.empty() ? nullptr : r.begin()->second.get();
}

void MySqlLite::shutdown()
{
    // Stores go first: they hold plain pointers to statements that OneSQL owns. References from
    // `getLocal` dangle after this.
    registry().clear();
    OneSQL::shutdown();
}

std::string MySqlLite::createStatement(const std::string& prefix)
{
    return "CREATE TABLE IF NOT EXISTS " + tableName(prefix) +
           " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))";
}

MySqlLite::MySqlLite(const std::string& prefix) : prefix_(prefix)
{
    OneSQL& db = OneSQL::create(prefix);
    const std::string table = tableName(prefix);
    // `prepare` only records the SQL text, so the table need not exist yet; `prepareNow` below
    // runs once it does.
    insert_ = &db.prepare("INSERT INTO " + table + " (key,value,type) VALUES (:key,:value,:type)");
    update_ = &db.prepare("UPDATE " + table + " SET value = :value, type = :type WHERE key = :key");
    delete_ = &db.prepare("DELETE FROM " + table + " WHERE key = :key");

    // Must be asked before the CREATE, after which the table would exist either way and a store
    // made anew could not be told from an old one.
    const bool existed = db.hasTable(table);
    if (!db.runStatement(OneSQL::Connection::Write, createStatement(prefix)))
        return;
    db.storeTableOpened(table, !existed);
    if (!db.prepareNow(*insert_) || !db.prepareNow(*update_) || !db.prepareNow(*delete_))
        return;
    if (!db.runStatement(OneSQL::Connection::Read, "select * from " + table))
        return;
    while (auto row = db.fetch()) {
        if (row->size() < 3 || !(*row)[0]) {
            std::fprintf(stderr, "save: %s holds a row without key, value and type; skipped\n", table.c_str());
            continue;
        }
        const std::string& key = *(*row)[0];
        std::string text = (*row)[1].value_or("");
        std::string code = (*row)[2].value_or("P");
        if (code == "A" || code == "AA") {
            SaveValue v = OneSQL::csvToArray(text, code);
            dataLast_[key] = v;
            // Arrays are changed in place, so `data` needs its own copy; a shared one would change
            // `dataLast_` too and hide the difference from `flush()`.
            data[key] = v.deepCopy();
        } else if (OneSQL::isVectorCode(code)) {
            SaveValue v = OneSQL::csvToVector(text, code);
            dataLast_[key] = v;
            data[key] = v.deepCopy();
        } else {
            // A scalar; a row of an unknown type is kept as its text, so it is neither lost nor
            // rewritten while nobody changes it.
            if (code != "P")
                std::fprintf(stderr, "save: %s key %s has unknown type '%s'; read as text\n", table.c_str(),
                             key.c_str(), code.c_str());
            // Only the exact words become booleans: "true" loads as true, while "1" or "12" stays
            // text until `number()` converts it.
            SaveValue v = text == "true" ? SaveValue(true) : text == "false" ? SaveValue(false) : SaveValue(text);
            dataLast_[key] = v;
            data[key] = v;
        }
    }
}

MySqlLite::~MySqlLite() = default;

const SaveValue& MySqlLite::value(const std::string& key) const
{
    static const SaveValue undefined;
    auto it = data.find(key);
    // Looking up with `data[key]` would add the missing key, and the next flush would see it as
    // new.
    return it == data.end() ? undefined : it->second;
}

double MySqlLite::number(const std::string& key, double otherwise) const
{
    const SaveValue& v = value(key);
    return v.isNullish() ? otherwise : v.toNumber();
}

void MySqlLite::setNumber(const std::string& key, double value) { data[key] = SaveValue(value); }

void MySqlLite::flush()
{
    // Memory still holds the values from before the import, which would overwrite the installed
    // save.
    if (torikomiSaikidou)
        return;
    if (auto* db = OneSQL::instance())
        db->flush(data, dataLast_, *insert_, *update_, *delete_);
}

bool MySqlLite::backupEXE()
{
    auto* db = OneSQL::instance();
    return db && db->backupEXE();
}

void MySqlLite::_close()
{
    if (auto* db = OneSQL::instance())
        db->_close();
}

SaveTransfer& MySqlLite::transfer()
{
    if (!transfer_)
        transfer_ = std::make_unique<SaveTransfer>(*this);
    return *transfer_;
}

bool MySqlLite::sendSaveData(std::function<void(int, const std::string&, const std::string&)> result)
{
    return transfer().sendSaveData(std::move(result));
}

bool MySqlLite::sendSaveCan(const std::string& savekey, const std::string& rand_id, std::function<void(int)> result)
{
    return transfer().sendSaveCan(savekey, rand_id, std::move(result));
}

bool MySqlLite::getSaveData(const std::string& savekey, const std::string& rand_id, std::function<void(int)> result)
{
    return transfer().getSaveData(savekey, rand_id, std::move(result));
}

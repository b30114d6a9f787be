#pragma once
#include <set>
#include <string>

// What a save file holds, looked at before it is trusted: the live database when it opens, a
// backup about to be restored, a downloaded save about to be installed. A sound file holds the
// stores' own tables (with the indexes of their primary keys) and nothing else that could run or
// block, and passes SQLite's integrity check.
struct SaveFileCheck {
    enum class Verdict { Absent, Empty, Sound, Damaged };

    Verdict verdict = Verdict::Absent;
    // Why a damaged file is damaged.
    std::string reason;
    // The store tables the file holds, and those of them that hold at least one row.
    std::set<std::string> tables;
    std::set<std::string> tablesWithRows;

    // `stores`: the prefixes whose tables may be in the file. An empty file (0 bytes, or a
    // database without any table) is Empty.
    static SaveFileCheck inspect(const std::string& file, const std::set<std::string>& stores);

    bool sound() const { return verdict == Verdict::Sound; }
};

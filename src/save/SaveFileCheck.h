#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

// What a save file holds, looked at before it is trusted: the live database when it opens, a
// backup about to be restored, a downloaded save about to be installed. A sound file holds the
// stores' own tables (with the indexes of their primary keys) and nothing else that could run or
// block, and passes SQLite's integrity check.
struct SaveFileCheck {
    enum class Verdict { Absent, Empty, Sound, Damaged };
    // Far above any real save (they stay under 64 KiB): a larger file is refused unread, wherever it
    // comes from, so that it cannot slow every start and every copy of the save.
    static constexpr uint64_t MAX_SAVE_BYTES = 8u * 1024u * 1024u;
    // How the file is opened to be looked at. The live database is opened for writing, as every
    // start opens it: a crash in the middle of a write leaves a journal that only a writing
    // connection rolls back (a reading one fails on it).
    enum class Access { ReadOnly, ReadWrite };

    Verdict verdict = Verdict::Absent;
    // Why a damaged file is damaged.
    std::string reason;
    // Damaged only in that another program held it locked: it may be perfectly sound.
    bool inUse = false;
    // Damaged in that it is larger than MAX_SAVE_BYTES.
    bool tooLarge = false;
    // The store tables the file holds, and those of them that hold at least one row.
    std::set<std::string> tables;
    std::set<std::string> tablesWithRows;

    // `stores`: the prefixes whose tables may be in the file. An empty file (0 bytes, or a
    // database without any table) is Empty.
    static SaveFileCheck inspect(const std::string& file, const std::set<std::string>& stores,
                                 Access access = Access::ReadOnly);

    bool sound() const { return verdict == Verdict::Sound; }

    // The write counter in a database file's header (the user version, which every flush that
    // writes raises), read from the bytes themselves so that a file SQLite refuses still tells it;
    // none when the file holds no database header.
    static std::optional<uint32_t> writeCounter(const std::string& file);
};

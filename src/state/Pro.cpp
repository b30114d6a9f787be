/*
 * Turns the game's text tables into vectors indexed by number and answers lookups from them. The
 * constructor fetches all the texts and parses the clip tables, while the two text-file tables are
 * parsed in _start, so their lookups find nothing before that. A row's place comes from its line
 * position, and a separate presence list tells real rows from filler. Problems with a table are
 * collected as messages instead of thrown, and the getters fall back on defaults where a row is
 * absent.
 */
#include "state/Pro.h"

#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include "platform/Paths.h"
#include "shell/TextLoader.h"
#include "state/TableText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Binary mode keeps line endings as they are in the file. `found` tells a file that cannot be
// opened from an empty one, as both return an empty string.
std::string readWholeFile(const std::string& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    if (!found)
        return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rows may land beyond the end of the list: writing index 3 into an empty list first creates
// entries 0 to 2 from the filler. Parallel lists written with the same index therefore stay the
// same length.
template <class T>
void placeAt(std::vector<T>& list, size_t index, T value, T filler)
{
    if (list.size() <= index)
        list.resize(index + 1, filler);
    list[index] = std::move(value);
}

// Presence is kept apart from the values because a filler such as 0 could equally be a real entry.
void markPresent(std::vector<bool>& present, size_t index)
{
    if (present.size() <= index)
        present.resize(index + 1, false);
    present[index] = true;
}

bool isPresent(const std::vector<bool>& present, int32_t index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && static_cast<size_t>(index) < present.size() && present[index];
}

// Handed out by reference from getNetaKakuritsuArray, so it has to outlive the call.
const std::vector<std::string> kNoWeights;
} // namespace

// A clip or field that cannot be had gives an empty text, which the parsers record as "no text".
std::string Pro::readClipTable(const std::string& name)
{
    // The table is the text of the clip's `_text` field; the clip itself is only read and dropped.
    try {
        auto clip = rt::SymbolLibrary::instance().create(name);
        return TableText::normaliseClipText(rt::child<rt::TextField>(*clip, "_text").text());
    } catch (const std::exception&) {
        return {};
    }
}

std::string Pro::readTextFile(const std::string& fileName)
{
    bool found = false;
    std::string raw = readWholeFile(rt::Paths::asset("textfile/" + fileName), found);
    return TextLoader::normalise(raw);
}

// An empty source is replaced by the default reader, so a caller can supply table texts of its
// own. The text-file tables are only fetched here and held until _start.
Pro::Pro(TextSource clipTables, TextSource textFiles)
{
    if (!clipTables)
        clipTables = &Pro::readClipTable;
    if (!textFiles)
        textFiles = &Pro::readTextFile;
    sushinetaText_ = textFiles(FILENAME_SUSHINETA_TABLE);
    lvText_ = textFiles(FILENAME_LV_TABLE);
    parseRankTable(clipTables("RankTable"));
    parseNetaKakuritsuTable(clipTables("NetaKakuritsuTable"));
    parsePlateTable(clipTables("PlateTable"));
    parseAchievementTable(clipTables("AchievementTable"));
    parseTicketTable(clipTables("TicketTable"));
}

// The texts are released once parsed, as the tables hold all that is needed from then on.
void Pro::_start()
{
    parseSushinetaTable(sushinetaText_);
    parseLvTable(lvText_);
    sushinetaText_.clear();
    lvText_.clear();
}

void Pro::error(std::string message) { loadErrors_.push_back(std::move(message)); }

void Pro::reportGaps(const std::string& table, const std::vector<bool>& present, int offset)
{
    for (size_t i = static_cast<size_t>(offset); i < present.size(); ++i) {
        if (!present[i])
            error(table + ": line " + std::to_string(i - offset + 1) +
                  " is not a row; rows must follow one another");
    }
}

// The first line is rank 1, so entry 0 holds only filler and is never marked present.
void Pro::parseRankTable(const std::string& text)
{
    if (text.empty()) {
        error("RankTable: no text");
        return;
    }
    for (const auto& line : TableText::lines(text, ',')) {
        // A line with another number of fields is passed over but still uses up its position, so
        // the later ranks keep their numbers and the gap is reported below.
        if (line.fields.size() != RANK_TABLE_MEMBER_NUM)
            continue;
        size_t i = static_cast<size_t>(line.position) + 1;
        placeAt(rankExps_, i, TableText::toInt(line.fields[0]), 0);
        placeAt(rankShariNo_, i, TableText::toInt(line.fields[1]), 0);
        placeAt(rankShariSupply_, i, TableText::toInt(line.fields[2]), 0);
        markPresent(rankPresent_, i);
    }
    reportGaps("RankTable", rankPresent_, 1);
    if (rankExps_.size() < static_cast<size_t>(RANK_MAX) + 1)
        error("RankTable: " + std::to_string(rankExps_.size() - 1) + " rows, " + std::to_string(RANK_MAX) + " expected");
}

// Line k holds the weights for a range of k toppings and is stored at index k - 1. Rejected rows
// are reported and left out of the presence list, so they show up again in the closing check.
void Pro::parseNetaKakuritsuTable(const std::string& text)
{
    if (text.empty()) {
        error("NetaKakuritsuTable: no text");
        return;
    }
    std::vector<bool> present;
    for (const auto& line : TableText::lines(text, ',')) {
        const std::string where = "NetaKakuritsuTable: line " + std::to_string(line.position + 1);
        // A row for a range of k toppings needs k weights with a positive sum; anything else would
        // let the lottery give plain rice or a topping outside its range.
        if (line.fields.size() != static_cast<size_t>(line.position) + 1) {
            error(where + " has " + std::to_string(line.fields.size()) + " weights, " +
                  std::to_string(line.position + 1) + " expected");
            continue;
        }
        double sum = 0;
        bool sound = true;
        for (const auto& f : line.fields) {
            double w = TableText::toFloat(f);
            // Written as a negated comparison so that NaN is rejected along with negative numbers.
            if (!(w >= 0)) {
                sound = false;
                break;
            }
            // Only the whole part counts towards the sum: weights of 0.5 and 0.5 add up to 0 and
            // the row is refused.
            sum += std::trunc(w);
        }
        if (!sound || !(sum > 0)) {
            error(where + (sound ? " has weights summing to 0" : " has a weight that is no number of 0 or more"));
            continue;
        }
        placeAt(netaKakuritsu_, static_cast<size_t>(line.position), line.fields, {});
        markPresent(present, static_cast<size_t>(line.position));
    }
    // Stretched to the full number of ranges, so that rows missing at the end are reported one by
    // one as well.
    if (present.size() < static_cast<size_t>(NETA_CHUSEN_AREA))
        present.resize(NETA_CHUSEN_AREA, false);
    for (size_t i = 0; i < present.size(); ++i) {
        if (!present[i])
            error("NetaKakuritsuTable: no sound row for a range of " + std::to_string(i + 1) +
                  " toppings");
    }
}

// Plates count from 0, so the line position is the index directly. The first field is not read.
// Skipped lines leave a value of 1.0 and a weight of "0" as filler.
void Pro::parsePlateTable(const std::string& text)
{
    if (text.empty()) {
        error("PlateTable: no text");
        return;
    }
    for (const auto& line : TableText::lines(text, ',')) {
        if (line.fields.size() != PLATE_TABLE_MEMBER_NUM)
            continue;
        size_t i = static_cast<size_t>(line.position);
        placeAt(plateValues_, i, TableText::toFloat(line.fields[1]), 1.0);
        placeAt(plateName_, i, line.fields[2], {});
        placeAt(plateWeights_, i, line.fields[3], std::string("0"));
        markPresent(platePresent_, i);
    }
    reportGaps("PlateTable", platePresent_, 0);
    if (plateValues_.size() < static_cast<size_t>(PLATE_TYPE_NUM))
        error("PlateTable: " + std::to_string(plateValues_.size()) + " rows, " +
              std::to_string(PLATE_TYPE_NUM) + " expected");
}

void Pro::parseAchievementTable(const std::string& text)
{
    if (text.empty()) {
        error("AchievementTable: no text");
        return;
    }
    for (const auto& line : TableText::lines(text, ',')) {
        if (line.fields.size() != ACHIEVEMENT_TABLE_MEMBER_NUM)
            continue;
        size_t i = static_cast<size_t>(line.position);
        std::string detail = line.fields[2];
        // The comma separates fields, so a detail text writes its comma as a semicolon. Only the
        // first one is turned back: "a;b;c" becomes "a,b;c".
        if (auto semi = detail.find(';'); semi != std::string::npos)
            detail[semi] = ',';
        placeAt(achievementName_, i, line.fields[1], {});
        placeAt(achievementDetail_, i, std::move(detail), {});
        markPresent(achievementPresent_, i);
    }
    reportGaps("AchievementTable", achievementPresent_, 0);
}

// Id, name and detail share one index and one presence list, so the three getters agree on which
// tickets exist.
void Pro::parseTicketTable(const std::string& text)
{
    if (text.empty()) {
        error("TicketTable: no text");
        return;
    }
    for (const auto& line : TableText::lines(text, ',')) {
        if (line.fields.size() != TICKET_TABLE_MEMBER_NUM)
            continue;
        size_t i = static_cast<size_t>(line.position);
        placeAt(ticketId_, i, line.fields[1], {});
        placeAt(ticketName_, i, line.fields[2], {});
        placeAt(ticketDetail_, i, line.fields[3], {});
        markPresent(ticketPresent_, i);
    }
    reportGaps("TicketTable", ticketPresent_, 0);
    if (ticketId_.size() < 3)
        error("TicketTable: " + std::to_string(ticketId_.size()) + " rows, 3 expected");
}

void Pro::parseSushinetaTable(const std::string& text)
{
    // Rows are appended to sushinetaPrms_, so a second pass would double them.
    if (sushiParsed_)
        return;
    sushiParsed_ = true;
    if (text.empty()) {
        error(FILENAME_SUSHINETA_TABLE + ": no text");
        return;
    }
    std::vector<bool> present;
    for (const auto& line : TableText::lines(text, '\t')) {
        if (line.fields.size() != SUSHINETA_TABLE_MEMBER_NUM)
            continue;
        // These records are found by the number in their first field, whereas the flags below go
        // by line position. The two agree only while the table lists its numbers in order from
        // MERGE_LV_MIN.
        sushinetaPrms_.emplace_back(TableText::integerPrefix(line.fields[0]), line.fields[1], line.fields[2]);
        size_t pos = static_cast<size_t>(line.position);
        // One column per attribute, starting at the fourth field; a value above 0 means the row's
        // sushi has it.
        for (int id = 0; id < SUSHI_ZOKUSEI_NUM; ++id)
            placeAt(sushiZokusei_[id], pos, TableText::integerPrefix(line.fields[3 + id]), 0);
        markPresent(present, pos);
    }
    reportGaps(FILENAME_SUSHINETA_TABLE, present, 0);
    if (present.size() < static_cast<size_t>(MERGE_LV_MAX))
        error(FILENAME_SUSHINETA_TABLE + ": " + std::to_string(present.size()) + " rows, " +
              std::to_string(MERGE_LV_MAX) + " expected");
    // Has to follow the loop, since the lists are derived from the complete flags.
    buildZokuseiLists();
}

// Levels count from 1: the first line goes to index 1, and entry 0 stays filler that is never
// marked present. The first field is not read.
void Pro::parseLvTable(const std::string& text)
{
    if (text.empty()) {
        error(FILENAME_LV_TABLE + ": no text");
        return;
    }
    for (const auto& line : TableText::lines(text, '\t')) {
        if (line.fields.size() != LV_TABLE_MEMBER_NUM)
            continue;
        size_t i = static_cast<size_t>(line.position) + 1;
        placeAt(lvProduces_, i, TableText::toFloat(line.fields[1]), 0.0);
        placeAt(lvUsePrices_, i, TableText::toFloat(line.fields[2]), 0.0);
        placeAt(lvReleasePrices_, i, TableText::toFloat(line.fields[3]), 0.0);
        markPresent(lvPresent_, i);
    }
    reportGaps(FILENAME_LV_TABLE, lvPresent_, 1);
    if (lvPresent_.size() < static_cast<size_t>(MERGE_LV_MAX) + 1)
        error(FILENAME_LV_TABLE + ": " + std::to_string(lvPresent_.size() - 1) + " rows, " +
              std::to_string(MERGE_LV_MAX) + " expected");
}

// Derives two forms of the same flags: an ordered list to walk through and a set for quick
// membership tests.
void Pro::buildZokuseiLists()
{
    for (int id = 0; id < SUSHI_ZOKUSEI_NUM; ++id) {
        // The id is within range here, so the optional holds a value.
        zokuseiLists_[id] = *getZokuseiSushiNoArray(id);
        zokuseiMembers_[id].reset();
        for (int32_t no : zokuseiLists_[id]) {
            // Numbers above MERGE_LV_MAX stay in the list but not in the set, so isZokusei answers
            // false for them.
            if (no <= MERGE_LV_MAX)
                zokuseiMembers_[id].set(static_cast<size_t>(no));
        }
    }
}

// Searches by the record's own number; for duplicates the first row wins. The pointer refers into
// the vector and holds only as long as that is not changed.
const SushinetaPrm* Pro::getSushinetaPrm(int32_t no) const
{
    for (const auto& prm : sushinetaPrms_) {
        if (prm.no() == no)
            return &prm;
    }
    return nullptr;
}

// The string belongs to the record found, so the pointer lives no longer than that record. Null
// for an unknown number.
const std::string* Pro::sushiId(int32_t no) const
{
    const SushinetaPrm* prm = getSushinetaPrm(no);
    return prm ? &prm->id() : nullptr;
}

// Nothing for an id out of range, but an empty list for a valid id that no sushi has. Position 4
// in the flags stands for number 4 + MERGE_LV_MIN.
std::optional<std::vector<int32_t>> Pro::getZokuseiSushiNoArray(int32_t id) const
{
    if (id < 0 || id >= SUSHI_ZOKUSEI_NUM)
        return std::nullopt;
    std::vector<int32_t> out;
    const auto& flags = sushiZokusei_[id];
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] > 0)
            out.push_back(static_cast<int32_t>(i) + MERGE_LV_MIN);
    }
    return out;
}

// Returns the list built while parsing, without a copy; the static empty list gives an unknown id
// something valid to refer to.
const std::vector<int32_t>& Pro::zokuseiSushiNos(int32_t id) const
{
    static const std::vector<int32_t> none;
    if (id < 0 || id >= SUSHI_ZOKUSEI_NUM)
        return none;
    return zokuseiLists_[id];
}

bool Pro::isZokusei(int32_t id, int32_t sushiNo) const
{
    // The range is checked first because test() throws for a position outside the set.
    if (id < 0 || id >= SUSHI_ZOKUSEI_NUM || sushiNo < 0 || sushiNo > MERGE_LV_MAX)
        return false;
    return zokuseiMembers_[id].test(static_cast<size_t>(sushiNo));
}

// A level without a row produces 0. Level 0 passes the range test but is never marked present, so
// it gives 0 too.
double Pro::getLvProduce(int32_t no) const
{
    if (no < 0 || no > MERGE_LV_MAX || !isPresent(lvPresent_, no))
        return 0;
    return lvProduces_[no];
}

double Pro::getLvReleasePrice(int32_t no) const
{
    if (no < 0 || no > MERGE_LV_MAX || !isPresent(lvPresent_, no))
        return 0;
    return lvReleasePrices_[no];
}

// The fallback here is 1, not the 0 used as filler in the list.
int32_t Pro::getRankExp(int32_t rank) const
{
    if (rank < RANK_MIN || rank > RANK_MAX || !isPresent(rankPresent_, rank))
        return 1;
    return rankExps_[rank];
}

// NOTE: a rank without a row (a damaged table) falls back on the rank-0 entry, the smallest board
// and dispenser, rather than reading outside the table.
int32_t Pro::getRankShariNo(int32_t rank) const
{
    // Ranks beyond either end take the value of the nearest valid rank: anything above RANK_MAX
    // reads as RANK_MAX.
    rank = std::clamp(rank, RANK_MIN, RANK_MAX);
    return isPresent(rankPresent_, rank) ? rankShariNo_[rank] : rankShariNo_[0];
}

int32_t Pro::getRankShariSupplyNum(int32_t rank) const
{
    rank = std::clamp(rank, RANK_MIN, RANK_MAX);
    return isPresent(rankPresent_, rank) ? rankShariSupply_[rank] : rankShariSupply_[0];
}

// The width is clamped, so too large a range gets the row for NETA_CHUSEN_AREA. A refused row
// comes back empty, as filler or as kNoWeights, so the caller has to expect a list without
// weights.
const std::vector<std::string>& Pro::getNetaKakuritsuArray(int32_t width) const
{
    width = std::clamp(width, 1, NETA_CHUSEN_AREA);
    size_t i = static_cast<size_t>(width - 1);
    return i < netaKakuritsu_.size() ? netaKakuritsu_[i] : kNoWeights;
}

// An unknown plate counts as plate 0, and without that row the value is 1.0, which is neutral in a
// multiplication.
double Pro::getPlateValue(int32_t no) const
{
    if (isPresent(platePresent_, no))
        return plateValues_[no];
    return isPresent(platePresent_, 0) ? plateValues_[0] : 1.0;
}

// Falls back on plate 0 just as getPlateValue does, so name and value always come from the same
// row.
std::string Pro::getPlateName(int32_t no) const
{
    if (isPresent(platePresent_, no))
        return plateName_[no];
    return isPresent(platePresent_, 0) ? plateName_[0] : std::string();
}

// An unknown number gives an empty string, with no fallback on entry 0 as the plates have.
std::string Pro::getAchievementName(int32_t no) const
{
    return isPresent(achievementPresent_, no) ? achievementName_[no] : std::string();
}

std::string Pro::getAchievementDetail(int32_t no) const
{
    return isPresent(achievementPresent_, no) ? achievementDetail_[no] : std::string();
}

std::string Pro::getTicketId(int32_t no) const
{
    return isPresent(ticketPresent_, no) ? ticketId_[no] : std::string();
}

std::string Pro::getTicketName(int32_t no) const
{
    return isPresent(ticketPresent_, no) ? ticketName_[no] : std::string();
}

std::string Pro::getTicketDetail(int32_t no) const
{
    return isPresent(ticketPresent_, no) ? ticketDetail_[no] : std::string();
}

#include "FuzzTarget.h"

#include "shell/TextLoader.h"
#include "state/Pro.h"
#include "state/TableText.h"

#include <array>

namespace {
// The seven tables in the order of the input's sections.
const std::array<std::string, 7> TABLES = {"RankTable", "NetaKakuritsuTable", "PlateTable", "AchievementTable",
                                           "TicketTable", Pro::FILENAME_SUSHINETA_TABLE, Pro::FILENAME_LV_TABLE};
} // namespace

// The table loader on damaged tables: the input's sections, split at form feeds, are the seven
// tables in order (an input without one is every table at once, so a shipped table file is a
// seed). Loading never fails, every problem it reports names its table, and every lookup, in range
// or not, answers.
NL_FUZZ_TARGET(tables)
{
    std::string in = fuzz::text(data, size);
    std::array<std::string, 7> sections;
    if (in.find('\f') == std::string::npos) {
        sections.fill(in);
    } else {
        size_t start = 0;
        for (size_t i = 0; i < sections.size() && start <= in.size(); ++i) {
            size_t end = in.find('\f', start);
            if (end == std::string::npos)
                end = in.size();
            sections[i] = in.substr(start, end - start);
            start = end + 1;
        }
    }
    auto section = [&](const std::string& name) {
        for (size_t i = 0; i < TABLES.size(); ++i)
            if (TABLES[i] == name)
                return sections[i];
        return std::string();
    };
    Pro pro([&](const std::string& name) { return TableText::normaliseClipText(section(name)); },
            [&](const std::string& file) { return TextLoader::normalise(section(file)); });
    pro._start();

    for (const auto& e : pro.loadErrors()) {
        bool named = false;
        for (const auto& t : TABLES)
            named = named || e.rfind(t + ":", 0) == 0;
        fuzz::require(named, "a load problem names its table");
    }
    for (int32_t no = -2; no <= Pro::MERGE_LV_MAX + 2; ++no) {
        (void)pro.getSushinetaPrm(no);
        (void)pro.getLvProduce(no);
        (void)pro.getLvReleasePrice(no);
        for (int32_t id = -1; id <= Pro::SUSHI_ZOKUSEI_NUM; ++id)
            (void)pro.isZokusei(id, no);
    }
    for (int32_t id = -1; id <= Pro::SUSHI_ZOKUSEI_NUM; ++id) {
        (void)pro.getZokuseiSushiNoArray(id);
        (void)pro.zokuseiSushiNos(id);
    }
    for (int32_t rank = -1; rank <= Pro::RANK_MAX + 2; ++rank) {
        (void)pro.getRankExp(rank);
        (void)pro.getRankShariNo(rank);
        (void)pro.getRankShariSupplyNum(rank);
    }
    for (int32_t width = -1; width <= Pro::NETA_CHUSEN_AREA + 2; ++width)
        (void)pro.getNetaKakuritsuArray(width);
    for (int32_t no = -1; no <= Pro::PLATE_TYPE_NUM + 2; ++no) {
        (void)pro.getPlateValue(no);
        (void)pro.getPlateName(no);
    }
    (void)pro.getPlateWeightTable();
    for (int32_t no = -1; no <= pro.ACHIEVEMENT_NUM() + 1; ++no) {
        (void)pro.getAchievementName(no);
        (void)pro.getAchievementDetail(no);
    }
    for (int32_t no = -1; no <= pro.TICKET_TYPE_NUM() + 1; ++no) {
        (void)pro.getTicketId(no);
        (void)pro.getTicketName(no);
        (void)pro.getTicketDetail(no);
    }
    return 0;
}

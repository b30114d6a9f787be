// Writes a game save into a data folder for the end-to-end scripts, through the game's own state
// manager: nl_make_save DIR NAME=VALUE ... Scalars are set by name; a vector entry is set as
// NAME[INDEX]=VALUE and a whole vector as NAME=VALUE (sushisAtLane, platesAtLane, sushisAtBase,
// ticketsNum, darkmatterSushiNo, tanniDispFlgs); app.NAME=VALUE sets a key of the app-wide store
// as an integer (app.consentAccepted=1: the player has agreed). Exit 1 on a bad argument.
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "save/SaveValue.h"
#include "shell/AppConfig.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

// Applies NAME=VALUE arguments to the game's state and saves the result. main sets up the folders
// and prefix, starts the state manager, then takes the arguments in order, so a later one
// overrides an earlier one. Names starting with "app." go straight into the app-wide store; the
// rest pass through setField, which returns false for an unknown name or an unusable index. A
// refused argument ends the run before the save and flush at the end.
bool setField(States& s, const std::string& name, int32_t index, double v)
{
    const std::map<std::string, std::function<void(double)>> scalars = {
        {"newestSushiNo", [&](double x) { s.newestSushiNo(x); }},
        {"gameMode", [&](double x) { s.gameMode(x); }},
        {"kiwamiClearCnt", [&](double x) { s.kiwamiClearCnt(x); }},
        {"titleDesign", [&](double x) { s.titleDesign(x); }},
        {"newDesignInitFlg", [&](double x) { s.newDesignInitFlg(x); }},
        {"tutoCount", [&](double x) { s.tutoCount(x); }},
        {"reviewedFlg", [&](double x) { s.reviewedFlg(x); }},
        {"endDispFlg", [&](double x) { s.endDispFlg(x); }},
        {"lastLoginSortTime", [&](double x) { s.lastLoginSortTime(x); }},
        {"lastLaneDeactiveTime", [&](double x) { s.lastLaneDeactiveTime(x); }},
        {"rank", [&](double x) { s.rank(x); }},
        {"exp", [&](double x) { s.exp(x); }},
        {"money", [&](double x) { s.money(x); }},
        {"newestNetaNo", [&](double x) { s.newestNetaNo(x); }},
        {"gachaPoint", [&](double x) { s.gachaPoint(x); }},
        {"gachaRenNokori", [&](double x) { s.gachaRenNokori(x); }},
        {"lastGachaRenTime", [&](double x) { s.lastGachaRenTime(x); }},
        {"wasabiBoostStock", [&](double x) { s.wasabiBoostStock(x); }},
        {"lastFeverTime", [&](double x) { s.lastFeverTime(x); }},
        {"lastTairyousaiEndTime", [&](double x) { s.lastTairyousaiEndTime(x); }},
        {"gachaInitPopDispFlg", [&](double x) { s.gachaInitPopDispFlg(x); }},
        {"feverInitPopDispFlg", [&](double x) { s.feverInitPopDispFlg(x); }},
        {"tanniInitPopDispFlg", [&](double x) { s.tanniInitPopDispFlg(x); }},
        {"reviewYudoCnt", [&](double x) { s.reviewYudoCnt(x); }},
    };
    // Pointers to the state's own members, so a write below changes the state itself and not a
    // copy.
    const std::map<std::string, IntVector*> vectors = {
        {"sushisAtLane", &s.sushisAtLane},
        {"platesAtLane", &s.platesAtLane},
        {"darkmatterSushiNo", &s.darkmatterSushiNo},
        {"tanniDispFlgs", &s.tanniDispFlgs},
        {"sushisAtBase", &s.sushisAtBase},
        {"ticketsNum", &s.ticketsNum}};
    // A scalar matches only without an index: money[2]=5 falls through to the vectors, isn't found
    // there and is refused.
    if (auto it = scalars.find(name); it != scalars.end() && index < 0) {
        it->second(v);
        return true;
    }
    auto it = vectors.find(name);
    if (it == vectors.end() || !*it->second)
        return false;
    std::vector<int32_t>& vec = **it->second;
    if (index < 0) {
        // Fills every entry but keeps the length. The cast drops the fraction, so 2.9 becomes 2.
        vec.assign(vec.size(), static_cast<int32_t>(v));
        return true;
    }
    // The vector is never grown here: with 8 entries, index 7 is the last one accepted.
    if (static_cast<size_t>(index) >= vec.size())
        return false;
    vec[static_cast<size_t>(index)] = static_cast<int32_t>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // An option given in place of the folder (--help) asks for the usage; it is never a folder to make.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: nl_make_save DIR NAME=VALUE ...\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    // The folders and the prefix are set before the first store is asked for.
    rt::Paths::setAppStorageDir(argv[1]);
    rt::Paths::setInstallDir(NL_BINARY_DIR);
    SaveConfig::instance().appPrefix = AppConfig::instance().appPrefix;
    MySqlLite& app = MySqlLite::getLocal(AppConfig::instance().appPrefix);
    Pro pro;
    pro._start();
    StatesManager stm(pro, MySqlLite::getLocal(StatesManager::STORE_NAME), [] { return rt::clock().epochMs(); });
    stm._init();
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        // Handled before the bracket is parsed, so app.a[1]=2 sets an integer under the key
        // "a[1]".
        if (eq != std::string::npos && name.rfind("app.", 0) == 0) {
            app.data[name.substr(4)] = SaveValue(std::atoi(arg.c_str() + eq + 1));
            continue;
        }
        // A negative index tells setField that the whole field is meant.
        int32_t index = -1;
        // For sushisAtLane[3]=7 the bracket is at 12: atoi reads "3]" as 3, and the name is cut to
        // sushisAtLane.
        if (size_t open = name.find('['); open != std::string::npos) {
            index = std::atoi(name.c_str() + open + 1);
            name = name.substr(0, open);
        }
        // The test for a missing '=' comes first, so the value is read only when there is one.
        if (eq == std::string::npos || !setField(stm.states(), name, index, std::atof(arg.c_str() + eq + 1))) {
            std::fprintf(stderr, "nl_make_save: cannot set '%s'\n", arg.c_str());
            return 1;
        }
    }
    stm.save();
    // The app.NAME entries were put directly into this store's data, so it is flushed apart from
    // the state.
    app.flush();
    return 0;
}

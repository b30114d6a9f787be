/*
 * Replays stored inputs through every registered fuzz target as ordinary tests. The target names
 * become test parameters; each test looks up its folders in seeds.txt, adds the files under
 * regressions/<name> and passes the bytes of each file to the target. A second test checks the
 * opposite direction, that seeds.txt names no unknown target.
 */
#include "FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Two levels up: /src/tests/fuzz gives /src. NL_FUZZ_DIR must not end in a slash, because the
// first parent_path() would then remove only the slash.
const fs::path ROOT = fs::path(NL_FUZZ_DIR).parent_path().parent_path();

// seeds.txt: the seed folders of each target.
std::map<std::string, std::vector<fs::path>> seedFolders()
{
    std::map<std::string, std::vector<fs::path>> out;
    std::ifstream in(fs::path(NL_FUZZ_DIR) / "seeds.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, dir;
        // Blank lines and lines starting with # are skipped. A name without folders still gets an
        // entry, and a name on two lines collects the folders of both.
        if (!(words >> name) || name[0] == '#')
            continue;
        auto& dirs = out[name];
        while (words >> dir)
            dirs.push_back(ROOT / dir);
    }
    return out;
}

std::vector<fs::path> filesUnder(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code form makes a missing folder an empty list instead of an exception, so a
    // target needs no regressions folder.
    if (fs::is_directory(dir, ec))
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the replay order the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (auto& [name, fn] : fuzz::targets())
        names.push_back(name);
    return names;
}

class FuzzTarget : public ::testing::TestWithParam<std::string> {};
} // namespace

// Every input that ever found a fault, and every seed, goes through its target again; a crash or a
// broken property ends this test with the input's name on standard error.
TEST_P(FuzzTarget, RunsItsSeedsAndRegressionInputs)
{
    const std::string& name = GetParam();
    auto folders = seedFolders();
    // Checked before folders[name] is used, which would quietly insert an empty entry for a
    // missing name.
    ASSERT_TRUE(folders.count(name)) << name << " has no line in seeds.txt";
    std::vector<fs::path> inputs;
    for (auto& dir : folders[name]) {
        auto files = filesUnder(dir);
        EXPECT_FALSE(files.empty()) << "no seeds in " << dir;
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    auto regressions = filesUnder(fs::path(NL_FUZZ_DIR) / "regressions" / name);
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (auto& file : inputs) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Printed before the call, since fuzz::require aborts the process and nothing after it
        // would run.
        std::fprintf(stderr, "%s: %s\n", name.c_str(), file.string().c_str());
        fuzz::targets().at(name)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

// GoogleTest asks for the names while it initialises, after the static registrations of the target
// files, so link order does not matter.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzTarget, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

TEST(FuzzTargets, EverySeedListNamesATarget)
{
    for (auto& [name, dirs] : seedFolders())
        EXPECT_TRUE(fuzz::targets().count(name)) << "seeds.txt names no target " << name;
}

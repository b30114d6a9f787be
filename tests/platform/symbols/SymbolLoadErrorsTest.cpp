/*
 * Feeds damaged symbol files, strings and folders to a SymbolLibrary and checks both the LoadError
 * message and what the library holds afterwards. Each attempt runs inside loadFailure, which turns
 * a thrown LoadError into its text, so a test can search that text for the file, symbol and fault.
 * The parameterised suite takes one fixture file per case, while the later tests cover nesting
 * depth, folders loaded as a batch, and lookups of names the library lacks.
 */
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace rt;

namespace {
// The trailing slash matters, because the tests append bare file and folder names directly.
const std::string FIXTURES = NL_SOURCE_DIR "/tests/platform/symbols/fixtures/";

// The message of the LoadError that `fn` throws ("" when it throws none).
template <class Fn>
std::string loadFailure(Fn fn)
{
    // Only LoadError is caught. An exception of another type escapes to the test framework and
    // fails the test, so a wrong exception type can't pass as a load error.
    try {
        fn();
    } catch (const LoadError& e) {
        return e.what();
    }
    return {};
}

struct BrokenFile {
    const char* file;
    // Fragments that must each occur somewhere in the message; their order there isn't checked.
    std::vector<const char*> mentions;
};

class BrokenSymbolFile : public ::testing::TestWithParam<BrokenFile> {};
} // namespace

TEST_P(BrokenSymbolFile, FailsToLoadNamingFileSymbolAndFault)
{
    const BrokenFile& c = GetParam();
    SymbolLibrary lib;
    std::string msg = loadFailure([&] { lib.loadFile(FIXTURES + c.file); });
    // Stops here when the file loads, since an empty message would make each search below fail and
    // bury the real cause.
    ASSERT_FALSE(msg.empty()) << c.file << " loaded";
    EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    for (const char* m : c.mentions)
        EXPECT_NE(msg.find(m), std::string::npos) << msg << " lacks " << m;
    // Holds for the whole file: even symbols in it that are sound by themselves must not stay
    // behind.
    EXPECT_TRUE(lib.names().empty()) << "a failed file added symbols";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenSymbolFile,
    ::testing::Values(BrokenFile{"bad_json.json", {"bad JSON"}},
                      BrokenFile{"unknown_field.json", {"'Panel'", "children[0]", "unknown field 'colour'"}},
                      BrokenFile{"missing_symbol.json", {"'Holder'", "missing symbol 'NoSuchSymbol'"}},
                      BrokenFile{"missing_picture.json", {"'Badge'", "missing picture 'IMG_NONE'"}},
                      BrokenFile{"unknown_label.json", {"'Jumper'", "unknown frame label 'FRAME_NOWHERE'"}},
                      BrokenFile{"unknown_target.json", {"'Pointer'", "no child named '_nope'"}},
                      BrokenFile{"self_contained.json", {"contains itself"}},
                      BrokenFile{"missing_text_file.json", {"'Table'", "no_such_table.txt"}},
                      BrokenFile{"bad_kind.json", {"'Odd'", "movie"}},
                      BrokenFile{"key_beyond_end.json", {"'Short'", "frame 8"}},
                      BrokenFile{"bad_path.json", {"'Star'", "path"}},
                      BrokenFile{"duplicate_key.json", {"'Same'", "twice"}},
                      BrokenFile{"number_too_large.json", {"bad JSON", "20E8604"}},
                      BrokenFile{"whole_number_too_large.json", {"'Long'", "frames", "out of range"}},
                      BrokenFile{"text_file_outside.json", {"'Leak'", "SymbolLoadErrorsTest.cpp", "outside"}},
                      BrokenFile{"text_file_absolute.json", {"'Leak'", "/etc/hostname", "outside"}}));

// Writing out a value that nests deeper than the stack would crash the load of a damaged file.
TEST(SymbolLoading, DeeplyNestedValueIsALoadErrorNotACrash)
{
    // As many closing as opening brackets, so the text is well formed and its depth is the only
    // thing to object to.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    SymbolLibrary lib;
    std::string msg = loadFailure([&] { lib.loadString(R"({"symbols":{"A":{"kind":"clip","frames":)" + deep + "}}}", "deep.json"); });
    // The failure output is cut to 200 characters because a message that quoted the input could be
    // 200000 characters long.
    EXPECT_NE(msg.find("deep.json: bad JSON: nested more than"), std::string::npos) << msg.substr(0, 200);
}

TEST(SymbolLoading, SymbolDefinedInTwoFilesNamesBothAndTheBatchAddsNothing)
{
    SymbolLibrary lib;
    // Loading the two files as one folder makes the clash appear inside a single batch, so OnlyA
    // has to be missing as well although its name isn't the one reported twice.
    std::string msg = loadFailure([&] { lib.loadDirectory(FIXTURES + "duplicate"); });
    EXPECT_NE(msg.find("'Twice'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("a.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("b.json"), std::string::npos) << msg;
    EXPECT_FALSE(lib.has("OnlyA"));
}

TEST(SymbolLoading, MissingFolderOrFileIsALoadError)
{
    SymbolLibrary lib;
    EXPECT_NE(loadFailure([&] { lib.loadDirectory(FIXTURES + "no_such_folder"); }).find("no_such_folder"), std::string::npos);
    EXPECT_NE(loadFailure([&] { lib.loadFile(FIXTURES + "no_such_file.json"); }).find("no_such_file.json"), std::string::npos);
}

TEST(SymbolLoading, EarlierSymbolsSurviveALaterBrokenFile)
{
    // A failed load must undo only its own additions: Kept came from an earlier successful load
    // and stays, while Holder from the broken file never shows up.
    SymbolLibrary lib;
    lib.loadString(R"({"symbols": {"Kept": {"kind": "sprite"}}})", "first.json");
    EXPECT_FALSE(loadFailure([&] { lib.loadFile(FIXTURES + "missing_symbol.json"); }).empty());
    EXPECT_TRUE(lib.has("Kept"));
    EXPECT_FALSE(lib.has("Holder"));
}

TEST(SymbolLoading, AskingForAnUnknownSymbolNamesIt)
{
    SymbolLibrary lib;
    lib.loadString(R"({"symbols": {"Known": {"kind": "clip", "frames": 2}}})", "known.json");
    EXPECT_FALSE(lib.has("Unknown_MC"));
    EXPECT_NE(loadFailure([&] { lib.create("Unknown_MC"); }).find("'Unknown_MC'"), std::string::npos);
    EXPECT_NE(loadFailure([&] { lib.picture("IMG_UNKNOWN"); }).find("'IMG_UNKNOWN'"), std::string::npos);
    MovieClip target;
    EXPECT_NE(loadFailure([&] { lib.populate(target, "Unknown_MC"); }).find("'Unknown_MC'"), std::string::npos);
    // Known exists but is a clip, so the message has to tell a wrong kind apart from a missing
    // name.
    EXPECT_NE(loadFailure([&] { lib.picture("Known"); }).find("not a picture"), std::string::npos);
}

TEST(SymbolLoading, AFolderReportsItsFirstBrokenFileByNameAndAddsNothingFromIt)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal that follows clears leftovers of an earlier run that had the same id.
    fs::path dir = fs::temp_directory_path() / ("nl-symbols-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](int i, const std::string& text) {
        char name[16];
        // Zero padding makes name order equal number order: f03.json sorts before f11.json,
        // whereas f3.json would sort after it. The name takes 8 characters plus the terminator.
        std::snprintf(name, sizeof name, "f%02d.json", i);
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before a load reads it.
        std::ofstream(dir / name) << text;
    };
    for (int i = 0; i < 12; ++i)
        write(i, R"({"symbols": {"S)" + std::to_string(i) + R"(": {"kind": "sprite"}}})");
    SymbolLibrary whole;
    whole.loadDirectory(dir.string());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(whole.has("S" + std::to_string(i))) << i;

    // File 9 is broken before file 3, and in a cruder way, so neither the order of writing nor the
    // kind of fault can explain why f03.json is the one reported.
    write(9, "{ broken");
    write(3, R"({"symbols": {"S3": {"kind": "nothing"}}})");
    SymbolLibrary lib;
    std::string msg = loadFailure([&] { lib.loadDirectory(dir.string()); });
    EXPECT_NE(msg.find("f03.json"), std::string::npos) << msg;
    EXPECT_EQ(msg.find("f09.json"), std::string::npos) << msg;
    // S0 comes from a file sorted before the broken one and S11 from one after both, so neither
    // side of the fault may leak into the library.
    EXPECT_FALSE(lib.has("S0"));
    EXPECT_FALSE(lib.has("S11"));
    fs::remove_all(dir);
}

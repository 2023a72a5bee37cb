// savetool as a maintainer runs it: the built binary, its output and exit status, and the
// files it leaves.

#include "PersistTestSupport.h"
#include "platform/io/BuildPaths.h"

#include <cstdlib>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

using test::FixturePath;
using test::ReadBytes;
using test::ReadText;
using test::TempDir;

// A command-line program is started through the shell, and its exit status, both output streams
// and the files left behind are compared with fixtures. Savetool() redirects the streams into two
// files in the test's own folder, reads them into a ToolRun and deletes them again. Successful
// runs are checked field by field, while failing ones go through ExpectOneLineFailure(). The tests
// on bad input also compare the target file before and after the run.
struct ToolRun {
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one.
    int status = -1;
    std::string out, err;
};

// Single quotes stop the shell from splitting or expanding the path. The path must not contain a
// single quote itself.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

/// Runs savetool with `args` (already quoted), standard input from `input` or empty.
ToolRun Savetool(const TempDir& dir, const std::string& args, const std::filesystem::path& input = "/dev/null") {
    std::filesystem::path tool = std::filesystem::path(GW_BIN_DIR) / "savetool";
    // A gtest ASSERT needs a void function, so this one reports the missing binary and carries on.
    EXPECT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the savetool target";
    std::string command = Quoted(tool) + " " + args + " < " + Quoted(input) + " > " + Quoted(dir / "out.txt") +
                          " 2> " + Quoted(dir / "err.txt");
    int raw = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, which WEXITSTATUS turns back into 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(dir / "out.txt");
    run.err = ReadText(dir / "err.txt");
    // Both capture files go away so that dir.Files() shows only what the test and the tool left.
    std::filesystem::remove(dir / "out.txt");
    std::filesystem::remove(dir / "err.txt");
    return run;
}

/// A failure as savetool reports one: status 1, nothing on standard output, one line on
/// standard error that starts with the tool's name.
void ExpectOneLineFailure(const ToolRun& run, const std::string& what) {
    EXPECT_EQ(run.status, 1) << what;
    EXPECT_EQ(run.out, "") << what;
    // Stops here on empty text, because the newline check below would pass on it: find() gives
    // npos, and size() - 1 wraps round to the same value.
    ASSERT_FALSE(run.err.empty()) << what;
    EXPECT_EQ(run.err.rfind("savetool: ", 0), 0u) << what << ": " << run.err;
    // The first newline must also be the last character, which proves there is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": " << run.err;
}

TEST(SavetoolTest, DumpPrintsEachFixtureAsItsJson) {
    TempDir dir;
    for (const std::string& name : test::FixtureNames()) {
        ToolRun run = Savetool(dir, "dump " + Quoted(FixturePath(name + ".dat")));
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        EXPECT_EQ(run.out, test::FixtureText(name + ".json")) << name;
    }
}

TEST(SavetoolTest, WriteTurnsEachFixtureJsonIntoItsBytes) {
    TempDir dir;
    for (const std::string& name : test::FixtureNames()) {
        ToolRun run = Savetool(dir, "write " + Quoted(dir / (name + ".dat")), FixturePath(name + ".json"));
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        // Joining the two streams checks in one step that both are empty.
        EXPECT_EQ(run.out + run.err, "") << name;
        EXPECT_EQ(ReadBytes(dir / (name + ".dat")), test::Fixture(name + ".dat")) << name;
    }
    // Only the written files are left: no temporary file beside them.
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"level-n0-m0.dat", "level-n3-m2.dat", "vehicles-l4.dat"}));
}

TEST(SavetoolTest, WriteReplacesAnExistingFile) {
    TempDir dir;
    // The old file is another level's fixture, so a match with level-n0-m0.dat afterwards means
    // that the old content is gone.
    test::WriteBytes(dir / "L.dat", test::Fixture("level-n3-m2.dat"));
    ToolRun run = Savetool(dir, "write " + Quoted(dir / "L.dat"), FixturePath("level-n0-m0.json"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir / "L.dat"), test::Fixture("level-n0-m0.dat"));
}

TEST(SavetoolTest, BadJsonLeavesTheFileUnchanged) {
    const std::string good = test::FixtureText("level-n3-m2.json");
    // Makes one variant of the valid JSON by replacing the first match. The searched text must
    // occur in it: otherwise find() gives npos and replace() throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string input;
        const char* error;
    };
    // Each expected error is only the start of the line. The mistyped case turns [17,34,51] into
    // [17,34.5,51], so the fault sits at index 1 and the message must say gotparentsequence[1].
    const std::vector<Case> cases = {
        {"empty input", "", "savetool: standard input: JSON parse error at line 1, column 1"},
        {"broken JSON", good.substr(0, 40), "savetool: standard input: JSON parse error"},
        {"an unknown class", with("DataSaveLoad", "Other"), "savetool: standard input: unknown class 'TaskOrganizer6+Other'"},
        {"a missing member", with(R"("posz":[3.5004,5.0005,6.5006],)", ""), "savetool: standard input: member posz is missing"},
        {"a mistyped element", with("[17,34,51]", "[17,34.5,51]"),
         "savetool: standard input: member gotparentsequence[1] is 34.5, expected an int32"},
        {"arrays of unequal length", with("[17,34,51]", "[17,34]"),
         "savetool: standard input: member gotparentsequence has 2 entries but rotx has 3"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Written anew for each case, so that damage done by one case cannot show up in the next.
        test::WriteBytes(dir / "L.dat", test::Fixture("level-n0-m0.dat"));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool reads it.
        std::ofstream(dir / "in.json", std::ios::binary) << c.input;
        ToolRun run = Savetool(dir, "write " + Quoted(dir / "L.dat"), dir / "in.json");
        ExpectOneLineFailure(run, c.what);
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.what << ": " << run.err;
        EXPECT_EQ(ReadBytes(dir / "L.dat"), test::Fixture("level-n0-m0.dat")) << c.what;
        EXPECT_EQ(dir.Files(), (std::vector<std::string>{"L.dat", "in.json"})) << c.what;
    }
}

TEST(SavetoolTest, BadJsonCreatesNoFile) {
    TempDir dir;
    std::ofstream(dir / "in.json") << R"({"class":"nothing"})";
    ExpectOneLineFailure(Savetool(dir, "write " + Quoted(dir / "New.dat"), dir / "in.json"), "unknown class");
    EXPECT_FALSE(std::filesystem::exists(dir / "New.dat"));
}

TEST(SavetoolTest, DumpOfABadFileFailsAndLeavesItAlone) {
    TempDir dir;
    std::vector<uint8_t> truncated = test::Fixture("vehicles-l4.dat");
    // This cuts the file only while the fixture is longer than 500 bytes; a shorter one would be
    // padded with zeros instead.
    truncated.resize(500);
    test::WriteBytes(dir / "V.dat", truncated);
    ToolRun run = Savetool(dir, "dump " + Quoted(dir / "V.dat"));
    ExpectOneLineFailure(run, "truncated file");
    EXPECT_NE(run.err.find("V.dat: offset "), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir / "V.dat"), truncated);

    ExpectOneLineFailure(Savetool(dir, "dump " + Quoted(dir / "None.dat")), "missing file");
    // Linux lets a folder be opened for reading and fails only at the read, so checking the open
    // alone would not catch this case.
    ExpectOneLineFailure(Savetool(dir, "dump " + Quoted(dir.path())), "a folder");
}

TEST(SavetoolTest, HelpAndBadCommandLines) {
    TempDir dir;
    ToolRun help = Savetool(dir, "--help");
    // Asking for help is a success and prints to standard output, unlike the wrong command lines
    // below.
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: savetool dump FILE", 0), 0u) << help.out;
    ExpectOneLineFailure(Savetool(dir, ""), "no command");
    ExpectOneLineFailure(Savetool(dir, "frobnicate x"), "unknown command");
    ExpectOneLineFailure(Savetool(dir, "dump"), "dump without a file");
    // Left unquoted so that the shell passes two separate file arguments.
    ExpectOneLineFailure(Savetool(dir, "write a b"), "write with two files");
}

} // namespace
} // namespace gw::persist

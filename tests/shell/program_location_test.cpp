// Where zevirud finds its program folder and how its command line is read: the folder the classroom
// starts it in keeps working, an installed program makes the user's own folder from the demo once and
// never overwrites it.
#include "platform/file_access.h"
#include "shell/program_location.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing::pathUtf8;
using testing::TempFolder;

// Sets up three kinds of folder under a fresh root for each test: a template to copy from, a
// classroom folder that already holds its tests, and a plain one that holds none.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("template/Base_I/Set/Test/test.txt", "demo");
        // The name is in capitals to show that the base folder is recognised whatever its case.
        root.write("classroom/BASE_I/.keep", "");
        fs::create_directories(root / "plain");
        inputs.templateDir = root / "template";
        inputs.currentDir = root / "plain";
        // Just a path: nothing is created there, so the program has to make the whole chain of
        // folders below it.
        inputs.home = pathUtf8(root / "home");
    }
    TempFolder root{"program"};
    ProgramFolderInputs inputs;
};

TEST_F(ProgramFolders, TheChoiceFollowsArgumentCurrentFolderHomeAndDataFolder) {
    struct Case {
        const char* label;
        const char* argument; // relative to the root, or null
        const char* current;  // the current folder
        // Empty here and in the next field means that the variable is not set.
        const char* zevirudHome;
        const char* xdg;
        const char* expected; // relative to the root
        bool created;
    };
    // The sources are tried from the top row down. The second row names ZEVIRUD_HOME too and the
    // current folder still wins; "shared" must not be made there, or the third row would no longer
    // find it missing. The home folder is set in all the rows, so the earlier sources are also
    // shown to beat it.
    const Case cases[] = {
        {"named folder", "classroom", "plain", "", "", "classroom", false},
        {"current folder holding Base_I in another case", nullptr, "classroom", "shared", "", "classroom",
         false},
        {"ZEVIRUD_HOME made from the template", nullptr, "plain", "shared", "", "shared", true},
        {"XDG_DATA_HOME", nullptr, "plain", "", "xdg", "xdg/zevirud", true},
        {"HOME's data folder", nullptr, "plain", "", "", "home/.local/share/zevirud", true},
    };
    for (const Case& c : cases) {
        // A new copy for each row, so that an argument given in one does not carry over. The
        // folders on disk do stay, which is why the rows that create one use different targets.
        ProgramFolderInputs in = inputs;
        if (c.argument)
            in.argument = root / c.argument;
        in.currentDir = root / c.current;
        // The empty case is handled apart, because joining an empty name to the root would give
        // the root's own path instead of an unset variable.
        in.zevirudHome = *c.zevirudHome ? pathUtf8(root / c.zevirudHome) : "";
        in.xdgDataHome = *c.xdg ? pathUtf8(root / c.xdg) : "";
        const ProgramFolderChoice choice = chooseProgramFolder(in);
        ASSERT_TRUE(choice.ok()) << c.label << ": " << choice.error;
        // Both sides are normalised first, so that a symbolic link in the temporary path does not
        // make equal folders look different.
        EXPECT_EQ(fs::weakly_canonical(choice.folder), fs::weakly_canonical(root / c.expected)) << c.label;
        EXPECT_EQ(choice.createdFromTemplate, c.created) << c.label;
        EXPECT_TRUE(holdsBaseFolder(choice.folder)) << c.label;
    }
}

TEST_F(ProgramFolders, TheUsersFolderIsMadeOnceAndKeepsItsChanges) {
    // The current folder is plain and no variable but HOME is given, so the choice falls to
    // home/.local/share/zevirud.
    ProgramFolderChoice first = chooseProgramFolder(inputs);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_TRUE(first.createdFromTemplate);
    const fs::path test = first.folder / "Base_I" / "Set" / "Test" / "test.txt";
    EXPECT_EQ(readWholeFile(test, FileKind::TestText), std::string("demo"));
    // The template is installed read-only; the copy is the user's to write.
    EXPECT_NE(fs::status(test).permissions() & fs::perms::owner_write, fs::perms::none);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(test, "changed", &error)) << error;
    // The same inputs a second time: the folder now exists, so it is taken as it is and the
    // changed text survives.
    const ProgramFolderChoice again = chooseProgramFolder(inputs);
    EXPECT_FALSE(again.createdFromTemplate);
    EXPECT_EQ(readWholeFile(test, FileKind::TestText), std::string("changed"));
}

TEST_F(ProgramFolders, FoldersThatCannotServeAreReported) {
    ProgramFolderInputs named = inputs;
    // A folder named by argument must hold the tests itself. The choice reports an error rather
    // than going on to HOME, which is still set here.
    named.argument = root / "plain";
    EXPECT_NE(chooseProgramFolder(named).error.find("holds no Base_I"), std::string::npos);
    ProgramFolderInputs noTemplate = inputs;
    // The template matters here because the user's folder does not exist yet and would have to be
    // made from it.
    noTemplate.templateDir = root / "missing";
    const ProgramFolderChoice choice = chooseProgramFolder(noTemplate);
    EXPECT_NE(choice.error.find("template"), std::string::npos) << choice.error;
    ProgramFolderInputs nowhere = inputs;
    // With no argument, no variables and no tests in the current folder, HOME was the last source
    // left.
    nowhere.home.clear();
    EXPECT_FALSE(chooseProgramFolder(nowhere).ok());
}

TEST(CommandLine, OptionsAndTheProgramFolder) {
    struct Case {
        std::vector<const char*> argv;
        CommandLine::Action action;
        // Null where no folder is expected; the loop then leaves programFolder unchecked.
        const char* folder;
    };
    const Case cases[] = {
        {{"zevirud"}, CommandLine::Action::Run, nullptr},
        {{"zevirud", "/srv/zevirud"}, CommandLine::Action::Run, "/srv/zevirud"},
        {{"zevirud", "--help"}, CommandLine::Action::Help, nullptr},
        {{"zevirud", "-h"}, CommandLine::Action::Help, nullptr},
        {{"zevirud", "--version"}, CommandLine::Action::Version, nullptr},
        {{"zevirud", "--fullscreen"}, CommandLine::Action::Error, nullptr},
        {{"zevirud", "a", "b"}, CommandLine::Action::Error, nullptr},
    };
    for (const Case& c : cases) {
        // The vector has no null pointer after its last entry, unlike the argv of main, so the
        // parser must go by the count.
        const CommandLine line = parseCommandLine(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(line.action, c.action) << c.argv.back();
        if (c.folder) {
            EXPECT_EQ(line.programFolder, fs::path(c.folder));
        }
    }
    EXPECT_EQ(versionText(), std::string("zevirud ") + ZV_VERSION + "\n");
}

} // namespace
} // namespace zv

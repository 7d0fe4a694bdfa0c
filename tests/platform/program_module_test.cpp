#include "platform/program_module.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// A program running from its build tree finds the module where the build put it first; an installed
// program, or one copied elsewhere, never looks there (a folder of that name could be anybody's), only
// beside itself and in its own library folder. A folder whose name merely begins like the build tree's
// is not inside it.
TEST(ProgramModule, TheBuildsPlaceCountsOnlyForAProgramInTheBuildTree) {
    testing::TempFolder root{"modules"};
    const fs::path tree = root / "build", inTree = tree / "tests" / "shell", outside = root / "usr" / "bin",
                   lookalike = root / "build-other";
    for (const fs::path& p : {inTree, outside, lookalike})
        fs::create_directories(p);
    const QString builtAt = q(tree / "libzevirud_x.so"), name = QStringLiteral("libzevirud_x.so");
    struct Case {
        fs::path programDir;
        bool buildsPlace;
    };
    for (const Case& c :
         {Case{tree, true}, Case{inTree, true}, Case{outside, false}, Case{lookalike, false}}) {
        const QStringList files = programModuleFiles(q(c.programDir), q(tree), builtAt, name);
        EXPECT_EQ(files.contains(builtAt), c.buildsPlace) << c.programDir;
        ASSERT_FALSE(files.isEmpty());
        EXPECT_EQ(files.value(c.buildsPlace ? 1 : 0), q(c.programDir / "libzevirud_x.so"));
        EXPECT_EQ(files.size(), c.buildsPlace ? 3 : 2);
    }
    // An empty or missing build tree never counts.
    EXPECT_FALSE(programModuleFiles(q(inTree), QString(), builtAt, name).contains(builtAt));
    EXPECT_FALSE(programModuleFiles(q(inTree), q(root / "gone"), builtAt, name).contains(builtAt));
}

} // namespace
} // namespace zv

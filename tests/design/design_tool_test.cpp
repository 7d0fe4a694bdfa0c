#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace zv {
namespace {

struct ToolRun {
    int exitCode = -1;
    nlohmann::json json;
};

ToolRun runTool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ZV_TOOL), args);
    process.waitForFinished(120000);
    ToolRun run;
    run.exitCode = process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    if (run.exitCode == 0)
        run.json = nlohmann::json::parse(out.toStdString());
    return run;
}

class DesignTool : public ::testing::Test {
protected:
    void SetUp() override {
        out = fs::temp_directory_path() /
              ("zv_tool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(out);
    }
    void TearDown() override { fs::remove_all(out); }
    QString outArg() const { return QString::fromStdString(out.string()); }
    fs::path out;
};

TEST_F(DesignTool, DemoDesignAt1024x768) {
    const ToolRun run =
        runTool({QStringLiteral("design"), QStringLiteral(ZV_DEMO), QStringLiteral("--screen"),
                 QStringLiteral("1024x768"), QStringLiteral("--out"), outArg()});
    ASSERT_EQ(run.exitCode, 0);
    const auto& j = run.json;
    EXPECT_DOUBLE_EQ(j["scale"]["u"].get<double>(), 1.28);
    EXPECT_EQ(j["window"]["width"], 1024);
    EXPECT_EQ(j["areas"]["okButton"]["width"], 100);
    EXPECT_EQ(j["areas"]["okButton"]["height"], 78);
    for (const char* area : {"topStrip", "bottomStrip", "answerArea", "titleImage", "pupilStrip", "clock",
                             "flowerDiagram", "questionBox", "okButton", "skipButton"})
        EXPECT_TRUE(j["areas"].contains(area)) << area;
    // The demo folder's own pictures are in use.
    EXPECT_EQ(j["design"]["screenBackground"], "Світанок");
    EXPECT_EQ(j["design"]["questionBackground"], "Зошит");
    EXPECT_EQ(j["design"]["theme"], "Морська");
    for (const auto& file : j["files"])
        EXPECT_TRUE(fs::exists(out / file.get<std::string>())) << file;
    EXPECT_TRUE(fs::exists(out / "screenBackground.png"));
    EXPECT_TRUE(fs::exists(out / "questionBackground.png"));
}

TEST_F(DesignTool, OptionsOverrideTheDesignFile) {
    const ToolRun run =
        runTool({QStringLiteral("design"), QStringLiteral(ZV_DEMO), QStringLiteral("--screen"),
                 QStringLiteral("1280x1024"), QStringLiteral("--out"), outArg(),
                 QStringLiteral("--full-screen"), QStringLiteral("0")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.json["window"],
              (nlohmann::json{{"left", 240}, {"top", 212}, {"width", 800}, {"height", 600}}));
    const ToolRun prop =
        runTool({QStringLiteral("design"), QStringLiteral(ZV_DEMO), QStringLiteral("--screen"),
                 QStringLiteral("1920x1080"), QStringLiteral("--out"), outArg(),
                 QStringLiteral("--proportional"), QStringLiteral("1")});
    ASSERT_EQ(prop.exitCode, 0);
    EXPECT_EQ(prop.json["window"]["left"], 240);
    EXPECT_EQ(prop.json["window"]["width"], 1440);
}

TEST_F(DesignTool, BadArgumentsAreRefused) {
    EXPECT_EQ(runTool({QStringLiteral("design"), QStringLiteral(ZV_DEMO), QStringLiteral("--screen"),
                       QStringLiteral("huge"), QStringLiteral("--out"), outArg()})
                  .exitCode,
              2);
    EXPECT_EQ(runTool({QStringLiteral("design"), QStringLiteral(ZV_DEMO), QStringLiteral("--screen"),
                       QStringLiteral("1024x768"), QStringLiteral("--out"), outArg(),
                       QStringLiteral("--full-screen"), QStringLiteral("yes")})
                  .exitCode,
              2);
    EXPECT_EQ(
        runTool({QStringLiteral("design"), QStringLiteral("/nonexistent/zv"), QStringLiteral("--screen"),
                 QStringLiteral("1024x768"), QStringLiteral("--out"), outArg()})
            .exitCode,
        1);
}

} // namespace
} // namespace zv

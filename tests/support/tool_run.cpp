#include "support/tool_run.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace zv::testing {

ToolArg::ToolArg(const std::filesystem::path& path) : text_(pathUtf8(path)) {}

std::string toolProgram() {
    return ZV_TOOL;
}

ToolRun runTool(const std::vector<ToolArg>& args, std::string_view input) {
    // QProcess wants an application object; tests without Qt of their own get a plain one. It stays to
    // the end of the process: destroyed among the static objects it would outlive Qt's own.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "zv-test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    QStringList list;
    for (const ToolArg& a : args)
        list << QString::fromUtf8(a.text().data(), static_cast<qsizetype>(a.text().size()));
    QProcess tool;
    tool.start(QString::fromUtf8(ZV_TOOL), list);
    ToolRun run;
    if (!tool.waitForStarted(30000))
        return run;
    if (!input.empty())
        tool.write(input.data(), static_cast<qint64>(input.size()));
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
    }
    const QByteArray out = tool.readAllStandardOutput();
    const QByteArray err = tool.readAllStandardError();
    run.out.assign(out.constData(), static_cast<std::size_t>(out.size()));
    run.err.assign(err.constData(), static_cast<std::size_t>(err.size()));
    if (tool.exitStatus() == QProcess::NormalExit)
        run.exitCode = tool.exitCode();
    return run;
}

} // namespace zv::testing

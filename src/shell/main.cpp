#include "platform/font_config_preload.h"
#include "shell/first_frame_watch.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/program_location.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// zevirud [PROGRAMDIR]: classroom machines start it from its own folder, as it has always been; an
// installed program finds its folder in ZEVIRUD_HOME or makes the user's own from the installed demo.
// ZV_QUIT_AFTER_FIRST_FRAME=1 in the environment ends it with status 0 as soon as its window has been
// painted, so that a script can check that it starts and shows itself.
int main(int argc, char** argv) {
    const zv::CommandLine line = zv::parseCommandLine(argc, argv);
    switch (line.action) {
    case zv::CommandLine::Action::Help:
        std::cout << zv::helpText();
        return 0;
    case zv::CommandLine::Action::Version:
        std::cout << zv::versionText();
        return 0;
    case zv::CommandLine::Action::Error:
        std::cerr << "zevirud: " << line.error << "\n" << zv::helpText();
        return 2;
    case zv::CommandLine::Action::Run:
        break;
    }
    // A named folder is checked before the window system is asked for, so that a wrong name is told even
    // where no display is.
    if (line.programFolder && !zv::holdsBaseFolder(*line.programFolder)) {
        std::cerr << "zevirud: " << zv::chooseProgramFolder({line.programFolder, {}, {}, {}, {}, {}}).error
                  << "\n";
        return 1;
    }
    // Read while the window system is connected to.
    const zv::FontConfigPreload fonts;
    QApplication app(argc, argv);
    zv::ProgramFolderInputs inputs;
    inputs.argument = line.programFolder;
    inputs.currentDir = std::filesystem::current_path();
    inputs.zevirudHome = environment("ZEVIRUD_HOME");
    inputs.xdgDataHome = environment("XDG_DATA_HOME");
    inputs.home = environment("HOME");
    const QString templateDir =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ZV_TEMPLATE_FROM_BIN));
    inputs.templateDir = std::filesystem::path(templateDir.toStdU16String());
    const zv::ProgramFolderChoice folder = zv::chooseProgramFolder(inputs);
    if (!folder.ok()) {
        std::cerr << "zevirud: " << folder.error << "\n";
        return 1;
    }
    zv::Program program(folder.folder);
    if (qEnvironmentVariableIntValue("ZV_QUIT_AFTER_FIRST_FRAME") == 1)
        new zv::FirstFrameWatch(&program.window(), [] { QCoreApplication::exit(0); });
    if (folder.createdFromTemplate)
        program.setFirstStartNotice(QString::fromStdU16String(folder.folder.u16string()));
    program.start();
    program.show();
    return app.exec();
}

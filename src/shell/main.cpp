#include "shell/first_frame_watch.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QApplication>
#include <filesystem>

// The program takes no arguments: its folder is the current directory, as on the classroom machines where
// it is started from its own folder. ZV_QUIT_AFTER_FIRST_FRAME=1 in the environment ends it with status 0
// as soon as its window has been painted, so that a script can check that it starts and shows itself.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zv::Program program(std::filesystem::current_path());
    if (qEnvironmentVariableIntValue("ZV_QUIT_AFTER_FIRST_FRAME") == 1)
        new zv::FirstFrameWatch(&program.window(), [] { QCoreApplication::exit(0); });
    program.start();
    program.show();
    return app.exec();
}

#include "shell/program.h"

#include <QApplication>
#include <filesystem>

// The program takes no arguments: its folder is the current directory, as on the classroom machines where
// it is started from its own folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zv::Program program(std::filesystem::current_path());
    program.start();
    program.show();
    return app.exec();
}

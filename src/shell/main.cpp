#include "shell/main_window.h"

#include <QApplication>
#include <filesystem>

// The program takes no arguments: its folder is the current directory, as on the classroom machines where
// it is started from its own folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zv::MainWindow window(std::filesystem::current_path());
    window.showProgram();
    return app.exec();
}

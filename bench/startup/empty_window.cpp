#include <QApplication>
#include <QWidget>

// The yardstick: the smallest Qt Widgets program with a window of the program's base size.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}

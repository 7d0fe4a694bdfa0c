#include <QApplication>
#include <QScreen>
#include <QWidget>

// The yardstick: the smallest Qt Widgets program with a window of the program's base size, or, with
// ZV_EMPTY_WINDOW=screen, a window that covers the screen as the program's full-screen window does.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (qgetenv("ZV_EMPTY_WINDOW") == "screen" && screen) {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.setFixedSize(screen->size());
        window.move(0, 0);
        window.showFullScreen();
    } else {
        window.resize(800, 600);
        window.show();
    }
    return app.exec();
}

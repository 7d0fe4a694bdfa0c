#include "platform/font_map.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// The least a window like the program's start screen must hold: the empty full-screen window of
// empty_window.cpp, plus one picture of the screen's size that it paints, and a line of text in each of
// the four fonts the start screen draws. Against the empty window it shows what a screen-sized picture
// and the fonts cost by themselves, before anything of the program's own.
namespace {

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QSize size) : picture_(size, QImage::Format_RGB32) {
        picture_.fill(QColor(40, 90, 160));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
        int y = 40;
        for (const char* name : {"Arial", "MS Sans Serif", "Comic Sans MS", "Courier New"}) {
            p.setFont(zv::mappedFont(name, 14, true));
            p.drawText(30, y, QString::fromUtf8("Тест  Результат  Оформлення  Вихід  0123456789"));
            y += 40;
        }
    }

private:
    QImage picture_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(800, 600);
    PictureWindow window(size);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setFixedSize(size);
    window.move(0, 0);
    window.showFullScreen();
    return app.exec();
}

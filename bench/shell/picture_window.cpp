#include "platform/font_map.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// The least a window like the program's start screen must hold: the empty full-screen window of
// empty_window.cpp, plus one picture of the screen's size that it paints, and a line of text in each of
// the four fonts the start screen draws. Against the empty window it shows what a screen-sized picture
// and the fonts cost by themselves, before anything of the program's own. Built with ZV_TEXT_ONLY
// (startup_text_window) it holds no picture and fills the window with the picture's colour instead: the
// floor under which no window showing the start screen's texts comes.
namespace {

const QColor kColour(40, 90, 160);

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QSize size) {
#ifndef ZV_TEXT_ONLY
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.fill(kColour);
#else
        Q_UNUSED(size);
#endif
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull())
            p.fillRect(rect(), kColour);
        else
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

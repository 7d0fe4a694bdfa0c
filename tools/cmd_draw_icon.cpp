// zevirud-tool icon --size N --out FILE.png: the program's icon, the flower of the progress diagram,
// drawn at N × N pixels. The same shapes as packaging/zevirud.svg, so the sizes of the icon theme are
// drawn by the program's own picture code rather than converted by a tool of somebody else's.
#include "tool_command.h"
#include "tool_gui.h"

#include "platform/file_access.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <ostream>

namespace zv::tool {

namespace {

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(QPen(QColor(0x60, 0x20, 0x20), 4));
    const QColor colours[] = {QColor(0x48, 0xb8, 0x48), QColor(0xf0, 0xd0, 0x40), QColor(0x48, 0xb8, 0x48),
                              QColor(0xe0, 0x50, 0x50), QColor(0x48, 0xb8, 0x48), QColor(0xf0, 0xd0, 0x40),
                              QColor(0x48, 0xb8, 0x48), QColor(0x50, 0x70, 0xe0)};
    for (int k = 0; k < 8; ++k) {
        p.save();
        p.translate(128, 128);
        p.rotate(45.0 * k);
        p.setBrush(colours[k]);
        p.drawEllipse(QPointF(0, 66 - 128), 28, 50);
        p.restore();
    }
    p.setBrush(QColor(0xff, 0xf8, 0xd0));
    p.drawEllipse(QPointF(128, 128), 36, 36);
    return image;
}

int icon(const std::vector<std::string>& given, std::ostream&, std::ostream& err) {
    std::vector<std::string> args = given;
    std::string sizeText, out;
    int size = 0;
    if (!takeOption(args, "--size", sizeText) || !takeOption(args, "--out", out) || !args.empty() ||
        !parseInt(sizeText, size) || size < 16 || size > 1024) {
        err << "usage: zevirud-tool icon --size N --out FILE.png   (N from 16 to 1024)\n";
        return 2;
    }
    ensureGuiApplication();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawIcon(size).save(&buffer, "PNG");
    std::string error;
    if (!writeFileAtomically(utf8Path(out), std::string_view(png.constData(), png.size()), &error)) {
        err << "zevirud-tool icon: " << error << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration{
    {"icon", "icon --size N --out FILE.png   draw the program's icon", icon}};

} // namespace

} // namespace zv::tool

#pragma once

#include <QImage>
#include <QSize>
#include <memory>

namespace zv {

// A picture of the desktop as it is when this is made: one of the desktop's services, beside the screen
// saver's. On X11 the screen is asked for at once through shared memory (MIT-SHM) and arrives while the
// program goes on starting; the request stands before any of the program's windows is shown, so the picture
// never shows the program. The first call of `picture` collects it reduced to the size asked for; later
// calls give the same picture. Elsewhere the window system's grab is taken at once. The picture is null
// where the desktop cannot be copied (Wayland, no screen).
class DesktopPicture {
public:
    DesktopPicture();
    ~DesktopPicture();
    DesktopPicture(const DesktopPicture&) = delete;
    DesktopPicture& operator=(const DesktopPicture&) = delete;

    const QImage& picture(QSize size);

private:
    struct Pending;
    std::unique_ptr<Pending> pending_; // the shared-memory request not yet collected
    QImage whole_;                     // the window system's grab, where there is no such request
    QImage picture_;
    bool collected_ = false;
};

} // namespace zv

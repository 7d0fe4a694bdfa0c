#pragma once

#include "platform/screen_services.h"

#include <QString>

namespace zv {

// The freedesktop desktops' services (Linux): org.freedesktop.ScreenSaver on the session bus. Inhibit
// returns a cookie that UnInhibit takes back; the service also lets go of the inhibition when our bus
// connection closes, so even a crash does not leave the screen saver held off. Without a session bus or
// the service nothing is held and nothing fails.
class FreedesktopScreenServices : public ScreenServices {
public:
    ~FreedesktopScreenServices() override;

    void takeOver() override;
    void giveBack() override;

private:
    uint cookie_ = 0;
    QString path_;
};

} // namespace zv

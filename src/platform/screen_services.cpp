#include "platform/screen_services.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QString>

namespace zv {

namespace {

// org.freedesktop.ScreenSaver: Inhibit returns a cookie that UnInhibit takes back. The service also
// lets go of the inhibition when our bus connection closes, so even a crash does not leave the screen
// saver held off.
class FreedesktopScreenServices : public ScreenServices {
public:
    ~FreedesktopScreenServices() override { giveBack(); }

    void takeOver() override {
        if (cookie_ != 0)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        for (const char* path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
            QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QString::fromLatin1(path),
                                 QStringLiteral("org.freedesktop.ScreenSaver"), bus);
            if (!saver.isValid())
                continue;
            QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("zevirud"),
                                                QStringLiteral("Test in progress"));
            if (reply.isValid() && reply.value() != 0) {
                cookie_ = reply.value();
                path_ = QString::fromLatin1(path);
                return;
            }
        }
    }

    void giveBack() override {
        if (cookie_ == 0)
            return;
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), path_,
                             QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
        if (saver.isValid())
            saver.call(QStringLiteral("UnInhibit"), cookie_);
        cookie_ = 0;
    }

private:
    uint cookie_ = 0;
    QString path_;
};

} // namespace

std::unique_ptr<ScreenServices> makeDesktopScreenServices() {
    return std::make_unique<FreedesktopScreenServices>();
}

} // namespace zv

/*
 * Holds the screen saver off over the session bus and lets it go again. takeOver keeps the cookie
 * it is granted together with the object path that granted it, and giveBack, which the destructor
 * also runs, returns the cookie to that path. A cookie of 0 means that nothing is held, so
 * repeating either call does nothing.
 */
#include "platform/freedesktop_screen_services.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace zv {

FreedesktopScreenServices::~FreedesktopScreenServices() {
    giveBack();
}

void FreedesktopScreenServices::takeOver() {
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
        // A granted cookie of 0 could not be told from holding nothing, so it counts as a refusal
        // and the next path is tried.
        if (reply.isValid() && reply.value() != 0) {
            cookie_ = reply.value();
            path_ = QString::fromLatin1(path);
            return;
        }
    }
}

void FreedesktopScreenServices::giveBack() {
    if (cookie_ == 0)
        return;
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), path_,
                         QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
    if (saver.isValid())
        saver.call(QStringLiteral("UnInhibit"), cookie_);
    // Cleared even when the service is gone, so that a later takeOver asks afresh.
    cookie_ = 0;
}

// On Linux the desktop's services are the freedesktop ones.
std::unique_ptr<ScreenServices> makeDesktopScreenServices() {
    return std::make_unique<FreedesktopScreenServices>();
}

} // namespace zv

#include "tool_gui.h"

#include <QGuiApplication>

namespace zv::tool {

void ensureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static int argc = 1;
    static char name[] = "zevirud-tool";
    static char* argv[] = {name, nullptr};
    // Lives until the tool ends, as the commands' pictures and fonts need it.
    static QGuiApplication app(argc, argv);
}

} // namespace zv::tool

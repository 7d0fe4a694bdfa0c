#include "platform/program_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace zv {

QStringList programModuleFiles(const QString& builtAt, const QString& fileName) {
    const QString bin = QCoreApplication::applicationDirPath();
    return {builtAt, bin + QLatin1Char('/') + fileName,
            bin + QStringLiteral("/" ZV_MODULE_DIR_FROM_BIN "/") + fileName};
}

QFunctionPointer loadProgramModule(const QStringList& files, const char* entry, QString* error) {
    QString why = QStringLiteral("not found: ") + files.join(QStringLiteral(", "));
    for (const QString& file : files) {
        if (!QFileInfo::exists(file))
            continue;
        auto* library = new QLibrary(file);
        if (QFunctionPointer found = library->resolve(entry))
            return found; // the library stays loaded
        why = library->errorString();
        delete library;
    }
    if (error)
        *error = why;
    return nullptr;
}

} // namespace zv

/*
 * Builds the list of places where a module may lie, then takes the entry from the first file that
 * yields it. A file that exists but fails does not end the search.
 */
#include "platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace zv {

QStringList programModuleFiles(const QString& builtAt, const QString& fileName) {
    return programModuleFiles(QCoreApplication::applicationDirPath(), QStringLiteral(ZV_BUILD_TREE), builtAt,
                              fileName);
}

QStringList programModuleFiles(const QString& programDir, const QString& buildTree, const QString& builtAt,
                               const QString& fileName) {
    QStringList files;
    const QString tree = QDir(buildTree).canonicalPath();
    const QString bin = QDir(programDir).canonicalPath();
    // Canonical paths settle links and "..", and are empty for a folder that does not exist. The
    // added slash keeps /work/build2 from counting as inside /work/build.
    if (!tree.isEmpty() && !bin.isEmpty() && (bin == tree || bin.startsWith(tree + QLatin1Char('/'))))
        files << builtAt;
    files << programDir + QLatin1Char('/') + fileName
          << programDir + QStringLiteral("/" ZV_MODULE_DIR_FROM_BIN "/") + fileName;
    return files;
}

QFunctionPointer loadProgramModule(const QStringList& files, const char* entry, QString* error) {
    QString why = QStringLiteral("not found: ") + files.join(QStringLiteral(", "));
    for (const QString& file : files) {
        if (!QFileInfo::exists(file))
            continue;
        auto* library = new QLibrary(file);
        if (QFunctionPointer found = library->resolve(entry))
            return found; // the library stays loaded
        // Replaces the "not found" text, so the caller gets the reason of the last existing file
        // that failed.
        why = library->errorString();
        delete library;
    }
    if (error)
        *error = why;
    return nullptr;
}

} // namespace zv

#pragma once

#include <QStringList>

namespace zv {

// The program's modules: parts with large libraries of their own (sound, charts and printing, the
// network), loaded the first time they are needed so that the program starts without those libraries.

// Where a module is looked for, in this order: where the build put it (`builtAt`), beside the program,
// and in the program's library folder, where the package installs it. The build's place counts only for
// a program that runs from the build tree itself (the tests, a developer's build): an installed program
// must never load code from a folder outside its own installation that anybody could create.
QStringList programModuleFiles(const QString& builtAt, const QString& fileName);

// The same for a program in `programDir`, built in `buildTree`.
QStringList programModuleFiles(const QString& programDir, const QString& buildTree, const QString& builtAt,
                               const QString& fileName);

// Loads the first of `files` that exists and returns its entry `entry`; the library then stays loaded
// for the rest of the run, since what the entry makes lives in its code. Null when none of the files
// exists, none loads or none has the entry; `error` then says why (the loader's own words).
QFunctionPointer loadProgramModule(const QStringList& files, const char* entry, QString* error = nullptr);

} // namespace zv

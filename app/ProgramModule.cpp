/*
 * Resolves an entry of a module file in a given folder through QLibrary. Each found function is
 * cached in a process-wide map, so later calls for the same file and symbol skip both the file
 * check and the load.
 */
#include "app/ProgramModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMap>

namespace app {

QFunctionPointer LoadProgramModuleEntry(const QString& folder, const char* fileName,
                                        const char* symbol, const QString& kind, QString* why) {
    static QMap<QString, QFunctionPointer> loaded;
    const QString file = QDir(folder).filePath(QString::fromLatin1(fileName));
    // The key joins the full path and the symbol with a newline. The same symbol in modules of two
    // folders, or two symbols of one module, are therefore cached apart.
    const QString entry = file + QLatin1Char('\n') + QString::fromLatin1(symbol);
    if (const auto known = loaded.constFind(entry); known != loaded.constEnd())
        return *known;
    const QString shown = QDir::toNativeSeparators(file);
    // A missing file gets its own message before QLibrary tries to load anything.
    if (!QFileInfo(file).isFile()) {
        if (why != nullptr)
            *why = QStringLiteral("the program's %1 module %2 is missing").arg(kind, shown);
        return nullptr;
    }
    // The QLibrary object goes out of scope without unload(), so the library stays loaded and the
    // resolved function stays callable.
    QLibrary module(file);
    const QFunctionPointer function = module.resolve(symbol);
    if (function == nullptr) {
        if (why != nullptr)
            *why = QStringLiteral("the program's %1 module %2 could not be loaded: %3")
                       .arg(kind, shown, module.errorString());
        return nullptr;
    }
    // Only successes are cached. A failure is tried again on the next call, so a module put in
    // place later is found then.
    loaded.insert(entry, function);
    return function;
}

}  // namespace app

#pragma once
// Modules beside the program: parts that need a library no start needs (Qt's network or
// print support, with what they bring) are built as modules in the program's folder and
// loaded the first time they are used, so that a start does not load those libraries.

#include <QCoreApplication>
#include <QString>

namespace app {

// The entry `symbol` of the module `fileName` in `folder`, loaded once and kept (its code
// must outlive what it makes); null with `why` set when the module is missing or unusable.
// `kind` names the module in `why`: "the program's <kind> module <file> is missing".
QFunctionPointer LoadProgramModuleEntry(const QString& folder, const char* fileName,
                                        const char* symbol, const QString& kind, QString* why);

// One entry of a module, or the function that a program linking the code itself chose.
template <typename Function>
class ProgramModuleEntry {
public:
    ProgramModuleEntry(const char* fileName, const char* symbol, const char* kind)
        : fileName_(fileName), symbol_(symbol), kind_(kind) {}

    Function Load(const QString& folder, QString* why) const {
        return reinterpret_cast<Function>(
            LoadProgramModuleEntry(folder, fileName_, symbol_, QString::fromLatin1(kind_), why));
    }
    // The chosen function, else the module's in the program's folder.
    Function Get(QString* why) const {
        return chosen_ != nullptr ? chosen_ : Load(QCoreApplication::applicationDirPath(), why);
    }
    // Null goes back to the module.
    void Choose(Function function) { chosen_ = function; }

private:
    const char* fileName_;
    const char* symbol_;
    const char* kind_;
    Function chosen_ = nullptr;
};

}  // namespace app

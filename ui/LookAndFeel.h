#pragma once
// The look of a program's windows, chosen at its start by its manifest file: present means
// the modern look (Qt's Fusion style), absent the classic one (Qt's Windows style). The
// options dialog switches the manifests; the change shows at the next start.

#include <QString>
#include <filesystem>
#include <string>

namespace ui {

// Call after the QApplication is made, before the first window.
void ApplyLookAndFeel(const std::filesystem::path& manifest);

// The look of `program` ("Wdo.exe", "WdoSysTray.exe") from its manifest "<program>.manifest"
// in the installed program folder (ProgramFolder.h), where the options dialog switches it.
void ApplyProgramLook(const std::string& program);

// The name of the look in use, as QStyleFactory knows it ("fusion", "windows").
QString LookName();

}  // namespace ui

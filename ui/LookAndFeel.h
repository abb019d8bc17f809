#pragma once
// The look of a program's windows, chosen at its start by its manifest file: present means
// the modern look (Qt's Fusion style), absent the classic one (Qt's Windows style). The
// options dialog switches the manifests; the change shows at the next start.

#include <filesystem>

namespace ui {

// Call after the QApplication is made, before the first window.
void ApplyLookAndFeel(const std::filesystem::path& manifest);

}  // namespace ui

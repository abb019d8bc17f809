#include "ui/LookAndFeel.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "ui/ProgramFolder.h"

namespace ui {

void ApplyLookAndFeel(const std::filesystem::path& manifest) {
    std::error_code ignored;
    const bool modern = std::filesystem::exists(manifest, ignored);
    if (QStyle* style =
            QStyleFactory::create(modern ? QStringLiteral("Fusion") : QStringLiteral("Windows")))
        QApplication::setStyle(style);
}

void ApplyProgramLook(const std::string& program) {
    ApplyLookAndFeel(InstalledProgramHostPath(program + ".manifest"));
}

}  // namespace ui

#include "ui/LookAndFeel.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include "ui/ProgramFolder.h"
#include "ui/StandardIcon.h"

namespace ui {

namespace {

// The chosen style, except that the pictures of the menu bar's and toolbars' extension
// buttons are looked up when first drawn: every window with a menu bar asks for one when it
// is made, and the lookup loads all of Qt's image format plugins, a noticeable part of a
// start that a hidden run never shows. The pictures the windows show are read from the
// style's files one size at a time, for the same reason.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return StandardIcon(which, baseStyle(), option, widget);
        if (QIcon picture = StylePicture(which); !picture.isNull())
            return picture;
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

QString LookName() {
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name();
}

void ApplyLookAndFeel(const std::filesystem::path& manifest) {
    std::error_code ignored;
    const bool modern = std::filesystem::exists(manifest, ignored);
    if (QStyle* style =
            QStyleFactory::create(modern ? QStringLiteral("Fusion") : QStringLiteral("Windows")))
        QApplication::setStyle(new ProgramStyle(style));
    // Windows draws the text of its dialogs without kerning or ligatures. Text that needs
    // neither is then not shaped at all: measuring and drawing the labels of a window with
    // hundreds of controls is a noticeable part of showing it. Scripts that need shaping
    // are shaped still.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    QApplication::setFont(font);
}

void ApplyProgramLook(const std::string& program) {
    ApplyLookAndFeel(InstalledProgramHostPath(program + ".manifest"));
}

}  // namespace ui

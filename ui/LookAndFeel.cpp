#include "ui/LookAndFeel.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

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
    explicit ProgramStyle(QStyle* style)
        : QProxyStyle(style), classic_(style->name() == QLatin1String("windows")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_Frame && DrawClassicSunkenFrame(option, painter))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return StandardIcon(which, baseStyle(), option, widget);
        if (QIcon picture = StylePicture(which); !picture.isNull())
            return picture;
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // The classic style draws the sunken frame of a field (every text box of a window) as
    // two bevels of two lines each, which its painter strokes one pixel at a time. The same
    // pixels in the same colours, filled as rectangles, cost a fraction of that when a
    // window is first painted. Only where the style's lines cover exactly these pixels:
    // unscaled, without antialiasing, and each line longer than one pixel.
    bool DrawClassicSunkenFrame(const QStyleOption* option, QPainter* painter) const {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (!classic_ || frame == nullptr || !(frame->state & State_Sunken) ||
            (frame->state & State_Raised) || painter->device() == nullptr ||
            painter->device()->devicePixelRatio() != 1.0 ||
            painter->transform().type() > QTransform::TxTranslate ||
            painter->testRenderHint(QPainter::Antialiasing) || frame->rect.width() < 3 ||
            frame->rect.height() < 3)
            return false;
        const QRect& r = frame->rect;
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        const QPalette& palette = frame->palette;
        // Outer bevel: dark above and left, light below and right.
        painter->fillRect(x, y, 1, h - 1, palette.dark().color());
        painter->fillRect(x, y, w - 1, 1, palette.dark().color());
        painter->fillRect(x, y + h - 1, w, 1, palette.light().color());
        painter->fillRect(x + w - 1, y, 1, h, palette.light().color());
        if (w > 4 && h > 4) {
            // Inner bevel: shadow above and left, the window's colour below and right.
            painter->fillRect(x + 1, y + 1, 1, h - 3, palette.shadow().color());
            painter->fillRect(x + 1, y + 1, w - 3, 1, palette.shadow().color());
            painter->fillRect(x + 1, y + h - 2, w - 2, 1, palette.window().color());
            painter->fillRect(x + w - 2, y + 1, 1, h - 2, palette.window().color());
        }
        return true;
    }

    const bool classic_;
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
    // It also fits each glyph to whole pixels, advances included. Placed at fractions of a
    // pixel, the same letter is drawn anew for each fraction it lands on: the window's text
    // then takes nearly three times the glyphs to draw.
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
}

void ApplyProgramLook(const std::string& program) {
    ApplyLookAndFeel(InstalledProgramHostPath(program + ".manifest"));
}

}  // namespace ui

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
// style's files one size at a time, for the same reason. The classic style's frames are
// filled rather than stroked (see below).
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* style)
        : QProxyStyle(style), classic_(style->name() == QLatin1String("windows")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_Frame && DrawClassicSunkenFrame(option, painter))
            return;
        if (element == PE_FrameTabWidget && DrawClassicTabWidgetFrame(option, painter))
            return;
        if (element == PE_FrameGroupBox && DrawClassicGroupBoxFrame(option, painter))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ComboBox && DrawClassicComboBoxFrame(option, painter, widget))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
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
    // The classic style draws its frames as bevels of lines, which its painter strokes one
    // pixel at a time: a field's and a drop-down list's sunken frames, the raised frame around
    // a tab control's pages and the etched frame of a group box, each drawn anew whenever it
    // is painted. The same pixels in the same colours, filled as rectangles, cost a fraction
    // of that when a window is first painted. Only where the style's lines cover exactly these
    // pixels: unscaled, without antialiasing, and no smaller than `minimum` on either side.
    bool CanFillClassicFrame(const QRect& rect, const QPainter* painter, int minimum) const {
        return classic_ && painter->device() != nullptr &&
               painter->device()->devicePixelRatio() == 1.0 &&
               painter->transform().type() <= QTransform::TxTranslate &&
               !painter->testRenderHint(QPainter::Antialiasing) && rect.width() >= minimum &&
               rect.height() >= minimum;
    }

    // Two bevels, as the classic style draws a panel or a button: the outer one in `outerTopLeft`
    // above and left and `outerBottomRight` below and right, the inner one likewise.
    static void FillBevels(QPainter* painter, const QRect& r, const QColor& outerTopLeft,
                           const QColor& outerBottomRight, const QColor& innerTopLeft,
                           const QColor& innerBottomRight) {
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        painter->fillRect(x, y, 1, h - 1, outerTopLeft);
        painter->fillRect(x, y, w - 1, 1, outerTopLeft);
        painter->fillRect(x, y + h - 1, w, 1, outerBottomRight);
        painter->fillRect(x + w - 1, y, 1, h, outerBottomRight);
        if (w > 4 && h > 4) {
            painter->fillRect(x + 1, y + 1, 1, h - 3, innerTopLeft);
            painter->fillRect(x + 1, y + 1, w - 3, 1, innerTopLeft);
            painter->fillRect(x + 1, y + h - 2, w - 2, 1, innerBottomRight);
            painter->fillRect(x + w - 2, y + 1, 1, h - 2, innerBottomRight);
        }
    }

    // A field: dark and light outside, shadow and the window's colour inside.
    bool DrawClassicSunkenFrame(const QStyleOption* option, QPainter* painter) const {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame == nullptr || !(frame->state & State_Sunken) || (frame->state & State_Raised) ||
            !CanFillClassicFrame(frame->rect, painter, 3))
            return false;
        const QPalette& palette = frame->palette;
        FillBevels(painter, frame->rect, palette.dark().color(), palette.light().color(),
                   palette.shadow().color(), palette.window().color());
        return true;
    }

    // The pages of a tab control: a raised button's bevels, light and shadow outside, the
    // button colour and dark inside, with nothing filled.
    bool DrawClassicTabWidgetFrame(const QStyleOption* option, QPainter* painter) const {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (frame == nullptr || (frame->state & State_Sunken) ||
            !CanFillClassicFrame(frame->rect, painter, 3))
            return false;
        const QPalette& palette = frame->palette;
        FillBevels(painter, frame->rect, palette.light().color(), palette.shadow().color(),
                   palette.button().color(), palette.dark().color());
        return true;
    }

    // A drop-down list's sunken frame, its inner bevel lit in the button colour and its
    // inside filled with it; the style then draws the rest of the list without its frame.
    bool DrawClassicComboBoxFrame(const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo == nullptr || !combo->frame || !(combo->subControls & SC_ComboBoxFrame) ||
            !CanFillClassicFrame(combo->rect, painter, 3))
            return false;
        const QPalette& palette = combo->palette;
        FillBevels(painter, combo->rect, palette.dark().color(), palette.light().color(),
                   palette.shadow().color(), palette.button().color());
        if (const QRect inside = combo->rect.adjusted(2, 2, -2, -2); !inside.isEmpty())
            painter->fillRect(inside, palette.button());
        QStyleOptionComboBox rest(*combo);
        rest.subControls &= ~SC_ComboBoxFrame;
        QProxyStyle::drawComplexControl(CC_ComboBox, &rest, painter, widget);
        return true;
    }

    // A group box's etched frame (one line wide, no middle line): a dark outline one pixel
    // inside the right and bottom edges, lit inside its top and left and outside its right
    // and bottom.
    bool DrawClassicGroupBoxFrame(const QStyleOption* option, QPainter* painter) const {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame == nullptr || (frame->features & QStyleOptionFrame::Flat) ||
            frame->lineWidth != 1 || frame->midLineWidth != 0 ||
            !CanFillClassicFrame(frame->rect, painter, 5))
            return false;
        const QRect& r = frame->rect;
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        const QColor dark = frame->palette.dark().color();
        const QColor light = frame->palette.light().color();
        painter->fillRect(x, y, w - 1, 1, dark);
        painter->fillRect(x, y + h - 2, w - 1, 1, dark);
        painter->fillRect(x, y, 1, h - 1, dark);
        painter->fillRect(x + w - 2, y, 1, h - 1, dark);
        painter->fillRect(x + 1, y + 1, w - 3, 1, light);
        painter->fillRect(x + 1, y + 1, 1, h - 3, light);
        painter->fillRect(x, y + h - 1, w, 1, light);
        painter->fillRect(x + w - 1, y, 1, h - 1, light);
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

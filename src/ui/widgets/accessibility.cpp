/*
 * Gives screen readers roles, values and texts for the program's own drawn controls. A factory,
 * programControls, is registered with Qt's accessibility and picks an interface by the class name
 * Qt passes in. Each interface wraps the widget and reads the widget's own accessors on every
 * query, so nothing is cached here. The numeric controls share one base that exposes Qt's value
 * interface with a step of one. The preset list adds a read-only text interface over its chosen
 * row, and spoken() folds every text before a reader gets it.
 */
#include "ui/widgets/accessibility.h"

#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QString>

#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/choice_slider.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/gradient_progress_bar.h"
#include "ui/widgets/multi_column_combo_box.h"
#include "ui/widgets/shadow_label.h"

using namespace Qt::StringLiterals;

namespace {

/// A control with a number: its value interface over three accessors.
class ValueControl : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Hands out the value interface by casting this object to that base, so a reader finds it on
    // the same object; any other type falls back to the widget's interfaces.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // A default step of one unit; a subclass whose numbers move differently overrides it.
    QVariant minimumStepSize() const override { return 1; }
};

// Presents a DigitBar as a spin box whose value, bounds and spoken text all come straight from the
// bar.
class DigitBarInterface : public ValueControl
{
public:
    explicit DigitBarInterface(DigitBar *bar)
        : ValueControl(bar, QAccessible::SpinBox)
    {}
    DigitBar *bar() const { return static_cast<DigitBar *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(bar()->value());
        return ValueControl::text(t);
    }
    QVariant currentValue() const override { return bar()->value(); }
    // A reader's write is converted with toInt before reaching the bar, so a value that does not
    // convert arrives as 0.
    void setCurrentValue(const QVariant &value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
};

// Presents a ChoiceSlider as a slider: the spoken value is the current choice's name, while the
// numeric value is a quantity rather than a position.
class ChoiceSliderInterface : public ValueControl
{
public:
    explicit ChoiceSliderInterface(ChoiceSlider *slider)
        : ValueControl(slider, QAccessible::Slider)
    {}
    ChoiceSlider *slider() const { return static_cast<ChoiceSlider *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->currentChoiceName();
        return ValueControl::text(t);
    }
    // The quantities, not the positions: a reader that says numbers says 48000, never 0.
    QVariant currentValue() const override { return slider()->currentQuantity(); }
    void setCurrentValue(const QVariant &value) override
    {
        // Maps the requested quantity back to a slider position through positionOf before setting
        // it.
        slider()->setValue(slider()->positionOf(value.toDouble()));
    }
    QVariant maximumValue() const override { return slider()->maximumQuantity(); }
    QVariant minimumValue() const override { return slider()->minimumQuantity(); }
    QVariant minimumStepSize() const override
    {
        return slider()->maximumQuantity() - slider()->minimumQuantity();
    }
};

// Presents the gradient bar as a progress bar in percent: the bounds stay 0 and 100 whatever the
// bar's own maximum, and the value is its percent().
class ProgressBarInterface : public ValueControl
{
public:
    explicit ProgressBarInterface(GradientProgressBar *bar)
        : ValueControl(bar, QAccessible::ProgressBar)
    {}
    GradientProgressBar *bar() const { return static_cast<GradientProgressBar *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return bar()->percentText();
        return ValueControl::text(t);
    }
    QVariant currentValue() const override { return bar()->percent(); }
    // A reader cannot move a progress bar, so a write is ignored.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
};

/// The preset list: its value is the chosen preset with its columns, offered as text too, which
/// is what AT-SPI readers say of a combo box.
class PresetListInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PresetListInterface(MultiColumnComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        // Registers activated(int) as a controlling signal, so objects connected to it are
        // reported as controlled by this box.
        addControllingSignal(u"activated(int)"_s);
    }
    MultiColumnComboBox *box() const { return static_cast<MultiColumnComboBox *>(widget()); }

    // Builds the value from each non-blank cell of the current row, folded by spoken() and joined
    // with comma and space; cells "Web", " ", "128k" give "Web, 128k".
    QString chosen() const
    {
        QStringList cells;
        for (const QString &cell : box()->cells(box()->currentIndex())) {
            if (!cell.trimmed().isEmpty())
                cells.append(Accessibility::spoken(cell));
        }
        return cells.join(u", "_s);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? chosen() : QAccessibleWidget::text(t);
    }
    // Offers showing the popup ahead of the widget's own actions; doAction carries it out.
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // Read-only text: no caret, no selection.
    QString text(int startOffset, int endOffset) const override
    {
        // Recomputes the row text on each call; mid() stops at the end, so a range past
        // characterCount() yields a shorter or empty string.
        return chosen().mid(startOffset, endOffset - startOffset);
    }
    // Counts UTF-16 code units, the same units the offsets use.
    int characterCount() const override { return int(chosen().size()); }
    // Each selection query answers an empty range at 0, matching a selection count of 0.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    // No point maps to a character, as characterRect gives no geometry either.
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One attribute run covering the whole text, with no attributes in it.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

/// A text drawn by the program itself: a shadow label, or a panel with a caption.
class DrawnTextInterface : public QAccessibleWidget
{
public:
    // Starts as a Pane; role() reports static text once something is drawn.
    explicit DrawnTextInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Pane)
    {}

    // Tries each known widget type in turn; any other widget yields an empty string.
    QString drawnText() const
    {
        if (auto *label = qobject_cast<ShadowLabel *>(widget()))
            return label->text();
        if (auto *panel = qobject_cast<BevelPanel *>(widget()))
            return panel->caption();
        return {};
    }
    QAccessible::Role role() const override
    {
        // Only a label or panel that shows text is reported as static text.
        return drawnText().isEmpty() ? QAccessible::Pane : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; only without one does the drawn text, folded
        // by spoken(), become the name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Accessibility::spoken(drawnText());
        return QAccessibleWidget::text(t);
    }
};

// Returning nullptr leaves the object to Qt's own interfaces; each static_cast relies on className
// naming a class the object really is.
QAccessibleInterface *programControls(const QString &className, QObject *object)
{
    // Non-widgets are refused first, since every interface here wraps a QWidget.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == u"DigitBar"_s)
        return new DigitBarInterface(static_cast<DigitBar *>(object));
    if (className == u"ChoiceSlider"_s)
        return new ChoiceSliderInterface(static_cast<ChoiceSlider *>(object));
    if (className == u"GradientProgressBar"_s)
        return new ProgressBarInterface(static_cast<GradientProgressBar *>(object));
    if (className == u"MultiColumnComboBox"_s)
        return new PresetListInterface(static_cast<MultiColumnComboBox *>(object));
    if (className == u"ShadowLabel"_s || className == u"BevelPanel"_s)
        return new DrawnTextInterface(static_cast<QWidget *>(object));
    // The program's two windows are plain widgets, which Qt presents as mere client areas.
    if (className == u"QWidget"_s && static_cast<QWidget *>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

namespace Accessibility {

void installInterfaces()
{
    // Removing before installing means a repeated call leaves the factory registered once.
    QAccessible::removeFactory(programControls);
    QAccessible::installFactory(programControls);
}

QString spoken(const QString &text)
{
    // NFKC folds compatibility forms, so " ｷｬﾝｾﾙ" becomes " キャンセル" and a full-width Ａ becomes A;
    // trimmed() then drops the surrounding blank.
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

} // namespace Accessibility

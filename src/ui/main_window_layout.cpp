// The main window's controls, their positions, colours, fonts, captions and hints.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QToolButton>

#include "core/settings/encode_settings.h"
#include "ui/main_window.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/choice_slider.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/frame_overlay.h"
#include "ui/widgets/multi_column_combo_box.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/shadow_label.h"
#include "ui/widgets/shape.h"
#include "ui/widgets/widest_row_delegate.h"

using namespace Qt::StringLiterals;

namespace {

// Names and positions a freshly made child in one step, then returns it with its own type so the
// caller can go on setting it up. The geometry is in the parent's coordinates.
template<typename Widget> Widget *place(Widget *widget, const char *objectName, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(geometry);
    return widget;
}

// All three text roles are set, so the colour holds whichever of them a widget paints its text
// with. The widget's other roles keep what it already had.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Every title button is 20 pixels high at the top of its holder; only the left edge and width
// differ, as buildTitleStrip lays them side by side.
FadeButton *titleButton(QWidget *parent, const char *name, int left, int width, const QString &caption,
                        const QString &hint)
{
    // The rectangle is in the holder's coordinates, not the window's: left 84 in the holder is x
    // 374 in the window, since the holder starts at 290.
    auto *button = place(new FadeButton(caption, parent), name, QRect(left, 0, width, 20));
    button->setFont(Look::tahoma(12, true));
    button->setToolTip(hint);
    button->setLook(FadeLooks::titleButton());
    return button;
}

BevelPanel *contentPanel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = place(
        new BevelPanel(Look::PanelBackground, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, parent),
        name, geometry);
    setTextColor(panel, Look::Text);
    return panel;
}

// The shadow is the panel's rectangle moved two pixels right and down. It is made in
// buildTitleStrip, before the panel of the same geometry, so it lies beneath the panel and shows
// only along the right and bottom edges.
Shape *panelShadow(QWidget *parent, const char *name, const QRect &panelGeometry)
{
    return place(new Shape(Look::Accent, Look::Silver, 1, parent), name, panelGeometry.translated(2, 2));
}

ShadowLabel *shadowLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &caption,
                         Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = place(new ShadowLabel(caption, parent), name, geometry);
    label->setFont(Look::gothic(11, true));
    label->setAlignment(alignment);
    setTextColor(label, Look::Text);
    return label;
}

QLabel *rangeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *label = place(new QLabel(caption, parent), name, geometry);
    label->setFont(Look::gothic(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(label, Look::Text);
    // The substitute gothic runs wider than the Windows font; keep the right edge, which lines up
    // with the track bar's end, and widen to the left rather than cut the first digit off.
    const int needed = label->fontMetrics().horizontalAdvance(caption);
    // Example: the rectangle (182, 18, 42, 11) has right() 223. A caption needing 46 pixels moves
    // to left 223 + 1 - 46 = 178 with width 46, so the right edge stays at 223 and the height is
    // kept.
    if (needed > geometry.width())
        label->setGeometry(geometry.right() + 1 - needed, geometry.top(), needed, geometry.height());
    return label;
}

// A lowered bevel used as a thin rule; buildParameterPanel gives each one a width or height of
// four pixels.
BevelPanel *bevelLine(QWidget *parent, const char *name, const QRect &geometry)
{
    return place(
        new BevelPanel(Look::PanelBackground, BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None, parent),
        name, geometry);
}

// Where a parameter's control sits and how it looks; its range, choices and hint come from the
// parameter's row. In the order of the panel, which the tab order follows.
struct ParameterPlace
{
    // Also indexes m_parameterControls, so each place must name a different parameter or a later
    // control would replace an earlier one.
    Parameter parameter;
    const char *objectName;
    QRect geometry;
    Qt::Orientation orientation; ///< of a slider; a range's bar is always upright
    int pageStep;                ///< PageUp and PageDown on a bar: a step a user counts in
    QColor focusColor;           ///< a bar's value box while it has the focus
    // Read aloud for the control by nameForScreenReaders; the panel's captions are separate
    // labels, so the control takes its name from here.
    QString accessibleName;
};

const QList<ParameterPlace> &parameterPlaces()
{
    // Built once on the first call and shared by buildParameterPanel, setTabOrderChain and
    // nameForScreenReaders, so all three walk the parameters in this order. FrameSize is last, so
    // its horizontal slider follows the four upright controls in the tab chain.
    static const QList<ParameterPlace> places = {
        {Parameter::FrameRate, "DigitBar1", QRect(24, 8, 40, 160), Qt::Vertical, 5, Look::VideoValues,
         u"動画フレームレート (fps)"_s},
        {Parameter::VideoBitrate, "DigitBar2", QRect(104, 8, 40, 160), Qt::Vertical, 500, Look::VideoValues,
         u"動画ビットレート (kbps)"_s},
        {Parameter::SampleRate, "TrackBar1", QRect(224, 8, 40, 160), Qt::Vertical, 1, QColor(),
         u"音声サンプルレート (Hz)"_s},
        {Parameter::AudioBitrate, "DigitBar3", QRect(304, 8, 40, 160), Qt::Vertical, 32, Look::AudioValues,
         u"音声ビットレート (kbps)"_s},
        {Parameter::FrameSize, "TrackBar2", QRect(64, 220, 284, 30), Qt::Horizontal, 1, QColor(),
         u"動画のサイズ"_s},
    };
    return places;
}

DigitBar *digitBar(QWidget *parent, const ParameterPlace &where, const ParameterInfo &row)
{
    auto *bar = place(new DigitBar(parent), where.objectName, where.geometry);
    // The range is set before the default value, so the value is judged against the parameter's
    // own bounds. The tooltip comes from the parameter's row, not from the place.
    bar->setRange(row.minimum, row.maximum);
    bar->setPageStep(where.pageStep);
    bar->setValue(row.defaultValue);
    bar->setButtonHeight(16);
    bar->setFocusColor(where.focusColor);
    bar->setFont(Look::gothic(12));
    bar->setToolTip(row.hint.toString());
    setTextColor(bar, Look::Text);
    return bar;
}

QSlider *trackBar(QWidget *parent, const ParameterPlace &where, const ParameterInfo &row)
{
    const Qt::Orientation orientation = where.orientation;
    auto *slider = place(new ChoiceSlider(orientation, parent), where.objectName, where.geometry);
    QList<ChoiceSlider::Choice> choices;
    for (const ParameterChoice &choice : row.choices)
        choices.append({choice.name.toString(), choice.quantity});
    // The row's choices are handed over before the range and value, one entry per position, each
    // with its name and quantity.
    slider->setChoices(choices);
    // A QSlider clamps its value to the range, so the range must come before the default value.
    slider->setRange(row.minimum, row.maximum);
    slider->setValue(row.defaultValue);
    slider->setPageStep(where.pageStep);
    slider->setSingleStep(1);
    slider->setTickInterval(1);
    // Position 0 sits at the top of the vertical bar, beside "48000Hz".
    slider->setInvertedAppearance(orientation == Qt::Vertical);
    // Inverted controls make the arrow keys and the wheel follow the handle: on the flipped
    // vertical bar, Up moves the handle up, towards the minimum.
    slider->setInvertedControls(orientation == Qt::Vertical);
    slider->setTickPosition(orientation == Qt::Vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
    slider->setCursor(Qt::PointingHandCursor);
    slider->setToolTip(row.hint.toString());
    return slider;
}

} // namespace

// The constructor calls this builder first, so the background shapes and panel shadows made here
// lie below the panels the later builders add. The strip shape is 25 pixels high, the
// TitleStripHeight by which the window is dragged.
void MainWindow::buildTitleStrip()
{
    place(new Shape(Look::Accent, Look::Black, 1, this), "Shape9", QRect(0, 0, 400, 25));

    auto *title = new QLabel(u"◆ Tevaro ver.1.8"_s, this);
    title->setObjectName(u"Label1"_s);
    title->setFont(Look::tahoma(12, true));
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, Look::Accent);
    palette.setColor(QPalette::WindowText, Look::White);
    title->setPalette(palette);
    // The width comes from the caption's size hint, so the whole caption shows whatever the font's
    // width; the height is fixed at 14.
    title->setGeometry(8, 6, title->sizeHint().width(), 14);

    // The white frame starts at y 23, two pixels into the strip, and reaches the window's bottom
    // edge: 23 + 527 = 550, the window's fixed height.
    place(new Shape(Look::White, Look::Gray, 2, this), "Shape0", QRect(0, 23, 400, 527));
    panelShadow(this, "Shape1", QRect(6, 30, 386, 160));
    panelShadow(this, "Shape3", QRect(6, 462, 386, 78));
    panelShadow(this, "Shape2", QRect(16, 196, 366, 260));

    // Holds the four title buttons: x 290 plus width 104 ends at 394. The buttons take 0-40,
    // 44-64, 64-84 and 84-104, which leaves a four-pixel gap after "info." only.
    auto *holder = place(new BevelPanel(Look::Accent, BevelPanel::Bevel::None, BevelPanel::Bevel::None, this),
                         "Panel0", QRect(290, 2, 104, 20));
    m_infoButton = titleButton(holder, "Button4", 0, 40, u"info."_s, u" インフォメーション"_s);
    m_guideButton = titleButton(holder, "Button3", 44, 20, u"?"_s, u" ユーザーズガイド"_s);
    m_minimizeButton = titleButton(holder, "Button2", 64, 20, u"_"_s, u" 最小化"_s);
    m_closeButton = titleButton(holder, "Button1", 84, 20, u"×"_s, u" 閉じる"_s);
}

void MainWindow::buildInputArea()
{
    // Same rectangle as the Shape1 shadow made in buildTitleStrip.
    auto *panel = contentPanel(this, "Panel1", QRect(6, 30, 386, 160));

    shadowLabel(panel, "L1_00", QRect(8, 138, 53, 11), u"おまかせ-"_s, Qt::AlignRight);

    m_clearButton = place(new FadeButton(u"Del"_s, panel), "Button5", QRect(360, 128, 20, 18));
    m_clearButton->setFont(Look::gothic(11));
    m_clearButton->setToolTip(u" 一覧をｸﾘｱ"_s);
    m_clearButton->setLook(FadeLooks::clearButton());

    m_inputList = place(new QListView(panel), "ListBox1", QRect(6, 8, 374, 120));
    m_inputList->setFont(Look::gothic(11));
    m_inputList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes keep a list of a hundred thousand paths fast; the delegate makes that size the
    // widest path's, so that no row is cut short.
    m_inputList->setUniformItemSizes(true);
    // The list shows the window's own InputList, so addInputItem and clearInputs change what it
    // shows without touching the view.
    m_inputList->setModel(&m_inputs);
    m_inputRows = new WidestRowDelegate(m_inputList->font(), &m_inputs, m_inputList);
    m_inputList->setItemDelegate(m_inputRows);
    m_inputList->setToolTip(u" 変換対象ファイル"_s);
    QPalette listPalette = m_inputList->palette();
    listPalette.setColor(QPalette::Base, Look::White);
    listPalette.setColor(QPalette::Text, Look::Black);
    m_inputList->setPalette(listPalette);
    Look::useSelectionColours(m_inputList);
    new FrameOverlay(m_inputList);

    const QList<MultiColumnComboBox::Column> presetColumns = {
        {220, Look::White},      {60, Look::ExtensionColumn}, {60, Look::VideoValues},
        {70, Look::VideoValues}, {60, Look::VideoValues},     {60, Look::VideoValues},
        {60, Look::AudioValues}, {60, Look::AudioValues},     {60, Look::AudioValues}};
    // The preset list and the clear button share the row at the bottom of the panel, under the
    // input list, which ends at y 128.
    m_presetCombo = place(new MultiColumnComboBox(panel), "C2_00", QRect(64, 134, 286, 19));
    m_presetCombo->setColumns(presetColumns);
    m_presetCombo->setIndent(1);
    m_presetCombo->setRowHeight(13);
    m_presetCombo->setMaxVisibleItems(30);
    m_presetCombo->setFont(Look::gothic(11));
    m_presetCombo->setToolTip(u" おまかせ設定"_s);
    setTextColor(m_presetCombo, Look::Text);
    Look::useSelectionColours(m_presetCombo);

    m_codecList = place(new MultiColumnComboBox(panel), "C2_04", QRect(204, 126, 132, 19));
    m_codecList->setColumns({{112, Look::White}, {160, Look::ExtensionColumn}});
    m_codecList->setIndent(1);
    m_codecList->setRowHeight(13);
    m_codecList->setFont(Look::gothic(11));
    m_codecList->setToolTip(u" 動画のｺｰﾃﾞｯｸ"_s);
    // The codec list never takes the focus and starts hidden, yet it is still handed to the
    // settings controls and named for screen readers.
    m_codecList->setFocusPolicy(Qt::NoFocus);
    m_codecList->hide();

    // Made after the list and with the same rectangle, so it covers the list. updateInputState
    // shows it only while the list is empty, and the list is then no focus stop.
    m_dropHint = place(
        new BevelPanel(Look::PanelBackground, BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None, panel),
        "Panel11", QRect(6, 8, 374, 120));
    m_dropHint->setCaption(u"[ ここにファイルをドロップ(複数可) ]"_s);
    m_dropHint->setFont(Look::gothic(16, true));
    setTextColor(m_dropHint, Look::Text);
    m_dropHint->setCursor(Qt::CrossCursor);
    m_dropHint->setToolTip(u" ここにファイルをドロップ(複数可)"_s);
}

void MainWindow::buildParameterPanel()
{
    // Same rectangle as the Shape2 shadow.
    auto *panel = contentPanel(this, "Panel5", QRect(16, 196, 366, 260));

    shadowLabel(panel, "L2_03_01", QRect(8, 172, 75, 11), u"動画ﾌﾚｰﾑﾚｰﾄ"_s);
    shadowLabel(panel, "ShadowLabel4", QRect(92, 172, 69, 11), u"動画ﾋﾞｯﾄﾚｰﾄ"_s);
    shadowLabel(panel, "ShadowLabel5", QRect(184, 172, 79, 11), u"音声ｻﾝﾌﾟﾙﾚｰﾄ"_s);
    shadowLabel(panel, "ShadowLabel6", QRect(288, 172, 69, 11), u"音声ﾋﾞｯﾄﾚｰﾄ"_s);
    shadowLabel(panel, "ShadowLabel2", QRect(32, 184, 24, 11), u"(fps)"_s);
    shadowLabel(panel, "ShadowLabel7", QRect(108, 184, 32, 11), u"(kbps)"_s);
    shadowLabel(panel, "ShadowLabel8", QRect(212, 184, 22, 11), u"(Hz)"_s);
    shadowLabel(panel, "ShadowLabel9", QRect(304, 184, 32, 11), u"(kbps)"_s);
    bevelLine(panel, "Bevel1", QRect(168, 16, 4, 173));
    // The sample-rate ends sit just left of the upright slider at x 224 (this label ends at 223):
    // 48000Hz at the top, 24000Hz near the bottom, which matches trackBar's inverted appearance.
    rangeLabel(panel, "Label2", QRect(182, 18, 42, 11), u"48000Hz"_s);
    rangeLabel(panel, "Label6", QRect(182, 148, 42, 11), u"24000Hz"_s);
    rangeLabel(panel, "Label7", QRect(55, 212, 41, 11), u"640x480"_s);
    bevelLine(panel, "Bevel2", QRect(8, 201, 345, 4));
    shadowLabel(panel, "ShadowLabel3", QRect(32, 236, 34, 11), u"ｻｲｽﾞ-"_s, Qt::AlignRight);
    rangeLabel(panel, "Label5", QRect(318, 212, 41, 11), u"720x480"_s);

    // Walks the places, not the enum, so a parameter without a place gets no control and its slot
    // keeps the nullptr it was initialised with.
    for (const ParameterPlace &where : parameterPlaces()) {
        const ParameterInfo &row = Parameters::info(where.parameter);
        // at() throws std::out_of_range for a parameter beyond the array. A row without choices
        // becomes a DigitBar and a row with choices a ChoiceSlider; the cast gives both branches
        // of the conditional one type.
        m_parameterControls.at(std::size_t(where.parameter)) =
            row.choices.empty() ? static_cast<QWidget *>(digitBar(panel, where, row))
                                : trackBar(panel, where, row);
    }
}

void MainWindow::buildOutputArea()
{
    auto *panel = contentPanel(this, "Panel3", QRect(6, 462, 386, 78));

    m_startButton = place(new FadeButton(u"[ 変換開始 ]"_s, panel), "Button10", QRect(20, 32, 348, 40));
    m_startButton->setFont(Look::gothic(12, true));
    m_startButton->setToolTip(u" 変換後⇒ﾌｧｲﾙ保存"_s);
    m_startButton->setLook(FadeLooks::startButton());
    // Stays disabled until updateInputState finds at least one input.
    m_startButton->setEnabled(false);

    shadowLabel(panel, "L1_01", QRect(8, 12, 43, 11), u"保存先-"_s, Qt::AlignRight);

    // normaliseOutputFolder trims its text of trailing separators, and showOutputFolderHint
    // replaces the hint set here whenever the text changes.
    m_outputFolderEdit = place(new BrowseEdit(panel), "C1_03", QRect(54, 8, 326, 19));
    m_outputFolderEdit->setFont(Look::gothic(11));
    setTextColor(m_outputFolderEdit, Look::Text);
    Look::useSelectionColours(m_outputFolderEdit);
    m_outputFolderEdit->setCursor(Qt::PointingHandCursor);
    m_outputFolderEdit->setHint(u" 保存先のﾌｫﾙﾀﾞ"_s);
}

void MainWindow::setTabOrderChain()
{
    // The controls that hold values, the parameters in the panel's order; then the buttons: the
    // start button first, the title strip's buttons from left to right.
    QList<QWidget *> chain = {m_inputList, m_presetCombo, m_outputFolderEdit};
    // The parameter controls join the chain in the order parameterPlaces lists them, not in their
    // enum order.
    for (const ParameterPlace &where : parameterPlaces())
        chain.append(m_parameterControls.at(std::size_t(where.parameter)));
    chain += {m_startButton, m_clearButton, m_infoButton, m_guideButton, m_minimizeButton, m_closeButton};
    // Links each control to the next: 3 value controls, 5 parameter controls and 6 buttons make 14
    // widgets and 13 links. The last call closes the ring, so Tab from the close button returns to
    // the list. A control that takes no focus, such as the list while it is empty, is skipped.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    setTabOrder(chain.last(), chain.first());
}

void MainWindow::nameForScreenReaders()
{
    // Names from the captions, as they are read aloud; the hints are the descriptions.
    const auto name = [](QWidget *control, const QString &text) {
        control->setAccessibleName(text);
        control->setAccessibleDescription(Accessibility::spoken(control->toolTip()));
    };
    name(m_closeButton, u"閉じる"_s);
    name(m_minimizeButton, u"最小化"_s);
    name(m_guideButton, u"ユーザーズガイド"_s);
    name(m_infoButton, u"インフォメーション"_s);
    name(m_clearButton, u"一覧をクリア"_s);
    name(m_startButton, u"変換開始"_s);
    name(m_inputList, u"変換対象ファイル"_s);
    // The drop hint has no fixed name; it takes its caption, passed through the same spoken form
    // as the descriptions.
    name(m_dropHint, Accessibility::spoken(m_dropHint->caption()));
    name(m_presetCombo, u"おまかせ設定"_s);
    name(m_codecList, u"動画のコーデック"_s);
    for (const ParameterPlace &where : parameterPlaces())
        name(m_parameterControls.at(std::size_t(where.parameter)), where.accessibleName);
    // The folder edit's focus lies in its inner edit, whose description follows the hint.
    m_outputFolderEdit->setAccessibleName(u"保存先"_s);
    m_outputFolderEdit->lineEdit()->setAccessibleName(u"保存先のフォルダー"_s);
    m_outputFolderEdit->browseButton()->setAccessibleName(u"保存先のフォルダーを選ぶ"_s);
}

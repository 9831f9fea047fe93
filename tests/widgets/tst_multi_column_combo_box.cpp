/*
 * Exercises MultiColumnComboBox, a non-editable combo box whose rows hold several text cells, laid
 * out in its popup as fixed-width coloured columns. PresetWindow rebuilds the main window's
 * nine-column preset list. The popup tests show that window, open the popup, grab its viewport
 * with Pixels::grab and sample pixels at x offsets summed from PresetColumns. Other tests cover
 * the model side: adding rows leaves no selection, cells read back by row and column, and a click
 * in the popup activates the row.
 */
#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "support/pixels.h"
#include "ui/widgets/multi_column_combo_box.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

namespace {

// The widths sum to 220 + 70 + 7 × 60 = 710, the expected popup width. Tests derive every sampled
// x from these entries, so changing one moves where colours are checked.
const QList<MultiColumnComboBox::Column> PresetColumns = {
    {220, Look::White},      {60, Look::ExtensionColumn}, {60, Look::VideoValues},
    {70, Look::VideoValues}, {60, Look::VideoValues},     {60, Look::VideoValues},
    {60, Look::AudioValues}, {60, Look::AudioValues},     {60, Look::AudioValues},
};

// The preset list as the main window holds it: 286 wide in a window of 400.
struct PresetWindow
{
    // window is declared before box, so it exists when box is parented to it; as a child, box is
    // deleted along with window.
    QWidget window;
    MultiColumnComboBox *box = new MultiColumnComboBox(&window);

    PresetWindow()
    {
        // At 400 wide, the window is narrower than the 710-pixel popup, which
        // popupIsAsWideAsTheColumns relies on.
        window.resize(400, 550);
        box->setGeometry(70, 300, 286, 19);
        box->setColumns(PresetColumns);
        // Indent 1, row height 13 and 30 visible rows are the exact values the popup tests
        // measure.
        box->setIndent(1);
        box->setRowHeight(13);
        box->setMaxVisibleItems(30);
        box->setFont(Look::gothic(11));
        // Text is given the exact colour Look::Text so that Pixels::boundsOf can find glyphs by
        // that colour.
        QPalette colours = box->palette();
        colours.setColor(QPalette::Text, Look::Text);
        box->setPalette(colours);
    }

    // Returns whether the window became active; the popup and click tests need this before calling
    // showPopup.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    void addRows(int count)
    {
        // One-letter cells, so that the right end of every cell shows its background.
        for (int i = 0; i < count; ++i)
            box->addRow({u"p%1"_s.arg(i), u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s});
    }
};

} // namespace

class TestMultiColumnComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }
    void addingRowsSelectsNothing();
    void closedShowsTheFirstCellOfTheSelectedRow();
    void rowsAndCells();
    void cannotBeTypedIn();
    void popupIsAsWideAsTheColumns();
    void popupShowsThirtyRowsBeforeScrolling();
    void cellsAreFilledWithTheirColumnsBackground();
    void selectedRowUsesTheSelectionColoursAcrossAllColumns();
    void choosingARowInThePopupActivatesIt();
};

void TestMultiColumnComboBox::addingRowsSelectsNothing()
{
    MultiColumnComboBox box;
    // Counts currentIndexChanged to prove that adding rows emits no change.
    QSignalSpy indexChanges(&box, &QComboBox::currentIndexChanged);
    // A header row whose first cell is empty and which has fewer cells than a full row.
    box.addRow({QString(), u"[拡張子]"_s, u"[ｻｲｽﾞ]"_s});
    box.addRow({u"HD"_s, u"avi"_s, u"720x480"_s});
    QCOMPARE(box.count(), 2);
    // -1 means no current row, so currentCell(0) yields an empty string instead of a row's cell.
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.currentText(), QString());
    QCOMPARE(box.currentCell(0), QString());
    QCOMPARE(indexChanges.size(), 0);

    // Emptied and filled again, it still starts without a selection.
    box.setCurrentIndex(1);
    // Clearing after a row was selected; the following add must not bring a selection back.
    box.clear();
    box.addRow({u"MJPEG"_s, u"x"_s});
    QCOMPARE(box.currentIndex(), -1);
}

void TestMultiColumnComboBox::closedShowsTheFirstCellOfTheSelectedRow()
{
    PresetWindow w;
    w.box->addRow({QString(), u"[拡張子]"_s, u"[ｻｲｽﾞ]"_s, u"[ｺｰﾃﾞｯｸ]"_s, u"[ﾌﾚｰﾑﾚｰﾄ]"_s, u"[ﾋﾞｯﾄﾚｰﾄ]"_s,
                   u"[ｺｰﾃﾞｯｸ]"_s, u"[ｻﾝﾌﾟﾙﾚｰﾄ]"_s, u"[ﾋﾞｯﾄﾚｰﾄ]"_s});
    w.box->addRow({u"ワイド"_s, u"avi"_s, u"720x480"_s, u"MJPEG"_s, u"30fps"_s, u"2048kbps"_s, u"PCM"_s,
                   u"48000Hz"_s, u"128kbps"_s});
    // With antialiasing off, every glyph pixel is exactly Look::Text, so boundsOf finds the text
    // without blended edges.
    QFont font = Look::gothic(11);
    font.setStyleStrategy(QFont::NoAntialias);
    w.box->setFont(font);
    QVERIFY(w.show());

    // Nothing selected: no text in the field.
    QImage image = Pixels::grab(w.box);
    // An invalid rect from boundsOf means no pixel of that colour appears anywhere in the field.
    QVERIFY(!Pixels::boundsOf(image, image.rect(), Look::Text).isValid());

    // Row 1 is the data row; row 0 is the header added first.
    w.box->setCurrentIndex(1);
    QCOMPARE(w.box->currentText(), u"ワイド"_s);
    QCOMPARE(w.box->currentCell(3), u"MJPEG"_s);
    image = Pixels::grab(w.box);
    const QRect text = Pixels::boundsOf(image, image.rect(), Look::Text);
    QVERIFY(text.isValid());
    // Only the first cell: a short name, near the left end.
    QVERIFY2(text.left() < 12 && text.right() < 80,
             qPrintable(u"%1..%2"_s.arg(text.left()).arg(text.right())));

    // The header row's first cell is empty.
    w.box->setCurrentIndex(0);
    QCOMPARE(w.box->currentText(), QString());
    image = Pixels::grab(w.box);
    QVERIFY(!Pixels::boundsOf(image, image.rect(), Look::Text).isValid());
}

void TestMultiColumnComboBox::rowsAndCells()
{
    MultiColumnComboBox box;
    // Nine cells, one per preset column, split at the commas.
    const QStringList cells = u"ワイド,avi,720x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps"_s.split(u',');
    box.addRow(cells);
    QCOMPARE(box.cells(0), cells);
    QCOMPARE(box.cells(0).size(), 9);
    QCOMPARE(box.cell(0, 0), u"ワイド"_s);
    QCOMPARE(box.cell(0, 8), u"128kbps"_s);
    // An out-of-range column or row yields an empty string; a negative row yields an empty list.
    QCOMPARE(box.cell(0, 9), QString());
    QCOMPARE(box.cell(1, 0), QString());
    QCOMPARE(box.cells(-1), QStringList());
    // QComboBox's own item text is the row's first cell, which is also what currentText returns.
    QCOMPARE(box.itemText(0), u"ワイド"_s);
}

void TestMultiColumnComboBox::cannotBeTypedIn()
{
    PresetWindow w;
    w.addRows(3);
    // Since the box is not editable, it has no line edit.
    QVERIFY(!w.box->isEditable());
    QVERIFY(!w.box->lineEdit());
}

void TestMultiColumnComboBox::popupIsAsWideAsTheColumns()
{
    PresetWindow w;
    // popupWidth is the sum of the column widths, 710, and is known before any row is added or the
    // box is shown.
    QCOMPARE(w.box->popupWidth(), 710);
    w.addRows(5);
    QVERIFY(w.show());
    w.box->showPopup();
    QAbstractItemView *view = w.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->window()->width(), 710);
    // The popup is its own top-level window, so it can be wider than the 400-pixel main window. It
    // fits every column, so it needs no horizontal scroll bar.
    QVERIFY(view->window()->width() > w.window.width());
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    w.box->hidePopup();

    // The codec list: two columns, 272 together, wider than its 132-pixel box.
    MultiColumnComboBox codecs(&w.window);
    codecs.setGeometry(10, 10, 132, 19);
    codecs.setColumns({{112, Look::White}, {160, Look::ExtensionColumn}});
    codecs.addRow({u"MJPEG"_s, u"Motion JPEG"_s});
    // Shown explicitly because it was added as a child after w.window had already been shown.
    codecs.show();
    codecs.showPopup();
    QCOMPARE(codecs.view()->window()->width(), 272);
    codecs.hidePopup();
}

void TestMultiColumnComboBox::popupShowsThirtyRowsBeforeScrolling()
{
    PresetWindow w;
    w.addRows(30);
    QVERIFY(w.show());
    w.box->showPopup();
    QAbstractItemView *view = w.box->view();
    // Each row is 13 pixels tall, as set by setRowHeight.
    QCOMPARE(view->visualRect(w.box->model()->index(0, 0)).height(), 13);
    // 30 rows × 13 = 390 pixels fit without a scroll bar.
    QVERIFY(view->viewport()->height() >= 30 * 13);
    QVERIFY(!view->verticalScrollBar()->isVisible());
    w.box->hidePopup();

    // There are 40 rows now. The view still holds 30 (390 / 13), and the other 10 need the scroll
    // bar.
    w.addRows(10);
    w.box->showPopup();
    QCOMPARE(view->viewport()->height() / 13, 30);
    QVERIFY(view->verticalScrollBar()->isVisible());
    w.box->hidePopup();
}

void TestMultiColumnComboBox::cellsAreFilledWithTheirColumnsBackground()
{
    PresetWindow w;
    w.addRows(4);
    QVERIFY(w.show());
    w.box->showPopup();
    QAbstractItemView *view = w.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // The grab covers the viewport, so its pixel coordinates match those from visualRect.
    const QImage image = Pixels::grab(view->viewport());

    // Row 2 is neither selected nor under the pointer.
    const QRect row = view->visualRect(w.box->model()->index(2, 0));
    QCOMPARE(row.height(), 13);
    // left tracks each column's left edge as the widths accumulate: column 1 starts at row.left()
    // + 220, column 2 at + 280.
    int left = row.left();
    for (qsizetype column = 0; column < PresetColumns.size(); ++column) {
        const int width = PresetColumns.at(column).width;
        // The right end of each cell, clear of its one-letter text; the last cell may be cut by the frame.
        const int x = qMin(left + width - 4, image.width() - 1);
        // Top, middle and bottom pixels of the cell, so the whole height must be filled, not just
        // the part behind the text.
        for (int y : {row.top(), row.center().y(), row.bottom()}) {
            QVERIFY2(image.pixelColor(x, y) == PresetColumns.at(column).background,
                     qPrintable(u"column %1: "_s.arg(column) + Pixels::describe(image, x, y)));
        }
        left += width;
    }

    // Text starts one pixel into its cell.
    QFont font = Look::gothic(11);
    font.setStyleStrategy(QFont::NoAntialias);
    // Closing and reopening the popup makes it repaint in the new, unantialiased font.
    w.box->setFont(font);
    w.box->hidePopup();
    w.box->showPopup();
    const QImage sharp = Pixels::grab(view->viewport());
    // Cell 1 of row 2 spans x 220 to 279 from the row's left edge.
    const QRect cell1(row.left() + 220, row.top(), 60, row.height());
    const QRect letter = Pixels::boundsOf(sharp, cell1, Look::Text);
    QVERIFY(letter.isValid());
    // The letter must start at least the one-pixel indent into the cell, with up to 3 more pixels
    // allowed.
    QVERIFY2(letter.left() >= cell1.left() + 1 && letter.left() <= cell1.left() + 4,
             qPrintable(QString::number(letter.left() - cell1.left())));
    w.box->hidePopup();
}

void TestMultiColumnComboBox::selectedRowUsesTheSelectionColoursAcrossAllColumns()
{
    PresetWindow w;
    w.addRows(4);
    // Set before the window is shown, so the popup opens with row 1 as its current row.
    w.box->setCurrentIndex(1);
    QVERIFY(w.show());
    w.box->showPopup();
    QAbstractItemView *view = w.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->currentIndex().row(), 1);
    const QImage image = Pixels::grab(view->viewport());
    // The window is active, so the Active group's highlight is the colour that is painted.
    const QColor highlight = w.box->palette().color(QPalette::Active, QPalette::Highlight);

    const QRect row = view->visualRect(w.box->model()->index(1, 0));
    int left = row.left();
    for (qsizetype column = 0; column < PresetColumns.size(); ++column) {
        const int x = qMin(left + PresetColumns.at(column).width - 4, image.width() - 1);
        // Sampled at mid-row near each cell's right end, so every column, not only the first, must
        // carry the highlight.
        QVERIFY2(image.pixelColor(x, row.center().y()) == highlight,
                 qPrintable(u"column %1: "_s.arg(column) + Pixels::describe(image, x, row.center().y())));
        left += PresetColumns.at(column).width;
    }
    // The row below keeps its colours.
    const QRect next = view->visualRect(w.box->model()->index(2, 0));
    // x 276 is 4 pixels inside cell 1's right edge at 280. Unselected row 2 keeps its column
    // background there.
    QCOMPARE(image.pixelColor(220 + 56, next.center().y()), Look::ExtensionColumn);
    w.box->hidePopup();
}

void TestMultiColumnComboBox::choosingARowInThePopupActivatesIt()
{
    PresetWindow w;
    w.addRows(5);
    QVERIFY(w.show());
    // activated carries the chosen row index, checked below as 3.
    QSignalSpy activated(w.box, &QComboBox::activated);
    w.box->showPopup();
    QAbstractItemView *view = w.box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QPoint onRow3 = view->visualRect(w.box->model()->index(3, 0)).center();
    // The pointer is moved onto the row first, as a user's would be, before the click.
    QTest::mouseMove(view->viewport(), onRow3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow3);
    // QTRY waits while activation and closing pass through the event loop.
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toInt(), 3);
    QCOMPARE(w.box->currentIndex(), 3);
    QCOMPARE(w.box->currentText(), u"p3"_s);
    // Choosing a row closes the popup.
    QTRY_VERIFY(!view->isVisible());
}

QTEST_MAIN(TestMultiColumnComboBox)
#include "tst_multi_column_combo_box.moc"

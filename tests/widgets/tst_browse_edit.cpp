/*
 * Tests BrowseEdit, a line edit with a browse button, by handing it FakeDialog's function through
 * setFolderDialog so that button clicks and browse() never open a real dialog. The checks cover
 * the folder the dialog starts at and its parent, and the chosen folder becoming the text in
 * native separators. They also check that textChanged fires only on a real change, from setText,
 * typing or browsing. The rest covers the button's place at the edit's right end, drops being
 * refused by all three widgets, and the hint serving as the tooltip.
 */
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/browse_edit.h"

using namespace Qt::StringLiterals;

namespace {

// Stands in for the folder dialog: remembers how it was asked and answers as told.
struct FakeDialog
{
    // What the fake returns; left empty, as in cancelledDialogChangesNothing, it stands for a
    // cancelled dialog.
    QString answer;
    int calls = 0;
    QString startFolder;
    QWidget *parent = nullptr;

    // The lambda captures this, so the FakeDialog must outlive every use of the returned function;
    // each test keeps both on its own stack.
    BrowseEdit::FolderDialog function()
    {
        return [this](QWidget *dialogParent, const QString &start) {
            ++calls;
            parent = dialogParent;
            startFolder = start;
            return answer;
        };
    }
};

} // namespace

class TestBrowseEdit : public QObject
{
    Q_OBJECT

private slots:
    void buttonOpensTheDialogAtTheFolderInTheEdit_data();
    void buttonOpensTheDialogAtTheFolderInTheEdit();
    void chosenFolderBecomesTheText();
    void cancelledDialogChangesNothing();
    void setTextReportsOnlyChanges();
    void typingReportsChanges();
    void buttonSitsAtTheRightEnd();
    void dropsAreLeftToTheWindow();
    void hintIsTheToolTip();
};

void TestBrowseEdit::buttonOpensTheDialogAtTheFolderInTheEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    // An empty edit starts the dialog at the home folder; any other text is passed on unchanged,
    // even when no such folder exists.
    QTest::newRow("empty: home") << QString() << QDir::homePath();
    QTest::newRow("a folder") << u"/srv/videos/out"_s << u"/srv/videos/out"_s;
    QTest::newRow("a folder that is not there") << u"/no/such/folder"_s << u"/no/such/folder"_s;
}

void TestBrowseEdit::buttonOpensTheDialogAtTheFolderInTheEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, start);

    QWidget window;
    auto *edit = new BrowseEdit(&window);
    // The edit is given a real size inside a shown window so that the click lands on its button.
    edit->setGeometry(54, 8, 326, 19);
    FakeDialog dialog;
    edit->setFolderDialog(dialog.function());
    edit->setText(text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(edit->browseButton(), Qt::LeftButton);
    QCOMPARE(dialog.calls, 1);
    QCOMPARE(dialog.startFolder, start);
    // The edit itself, not the enclosing window, must be passed as the dialog's parent.
    QCOMPARE(dialog.parent, edit);
}

void TestBrowseEdit::chosenFolderBecomesTheText()
{
    BrowseEdit edit;
    FakeDialog dialog;
    dialog.answer = u"/home/user/Videos/converted"_s;
    edit.setFolderDialog(dialog.function());
    edit.setText(u"/tmp"_s);
    QSignalSpy changes(&edit, &BrowseEdit::textChanged);

    edit.browse();
    // The answer is stored through QDir::toNativeSeparators, so the comparison uses the same
    // conversion and holds on every platform.
    QCOMPARE(edit.text(), QDir::toNativeSeparators(dialog.answer));
    QCOMPARE(edit.lineEdit()->text(), edit.text());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toString(), edit.text());

    // The same folder again is no change.
    edit.browse();
    QCOMPARE(changes.size(), 1);
    // The second dialog starts at the folder the first one chose, and choosing it again emits
    // nothing.
    QCOMPARE(dialog.startFolder, edit.text());
}

void TestBrowseEdit::cancelledDialogChangesNothing()
{
    BrowseEdit edit;
    FakeDialog dialog;
    edit.setFolderDialog(dialog.function());
    edit.setText(u"/tmp/out"_s);
    QSignalSpy changes(&edit, &BrowseEdit::textChanged);
    edit.browse();
    QCOMPARE(dialog.calls, 1);
    QCOMPARE(edit.text(), u"/tmp/out"_s);
    // The dialog was asked once, but its empty answer leaves the text as it was and emits nothing.
    QCOMPARE(changes.size(), 0);
}

void TestBrowseEdit::setTextReportsOnlyChanges()
{
    BrowseEdit edit;
    QSignalSpy changes(&edit, &BrowseEdit::textChanged);
    edit.setText(u"/a"_s);
    edit.setText(u"/a"_s);
    // The same text set twice reports once; clearing it to an empty string counts as a second
    // change.
    QCOMPARE(changes.size(), 1);
    edit.setText(QString());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(edit.text(), QString());
}

void TestBrowseEdit::typingReportsChanges()
{
    QWidget window;
    auto *edit = new BrowseEdit(&window);
    edit->resize(326, 19);
    window.show();
    // The window must be active before setFocus and keyClicks, or the line edit gets no focus and
    // the keys go nowhere.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changes(edit, &BrowseEdit::textChanged);
    edit->setFocus();
    QVERIFY(edit->lineEdit()->hasFocus());
    QTest::keyClicks(edit->lineEdit(), u"/x"_s);
    QCOMPARE(edit->text(), u"/x"_s);
    // Two characters typed, two signals: every keystroke that changes the text reports it.
    QCOMPARE(changes.size(), 2);
}

void TestBrowseEdit::buttonSitsAtTheRightEnd()
{
    QWidget window;
    auto *edit = new BrowseEdit(&window);
    edit->setGeometry(54, 8, 326, 19);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect button(edit->browseButton()->mapTo(edit, QPoint(0, 0)), edit->browseButton()->size());
    QCOMPARE(button.width(), BrowseEdit::ButtonWidth);
    // The button's right edge must lie within the edit's last four pixel columns, that is between
    // width - 4 and width - 1.
    QVERIFY2(button.right() <= edit->width() - 1 && button.right() >= edit->width() - 4,
             qPrintable(QString::number(button.right())));
    QVERIFY(button.top() >= 0 && button.bottom() <= edit->height() - 1);
    // The line edit fills the whole widget; the button lies over it, and the right text margin
    // keeps typed text from running under the button.
    QCOMPARE(edit->lineEdit()->geometry(), edit->rect());
    // Typed text stops before the button.
    QVERIFY(edit->lineEdit()->textMargins().right() >= BrowseEdit::ButtonWidth);
    // With NoFocus the button stays out of the tab chain, so Tab passes from the edit straight to
    // the next control.
    QCOMPARE(edit->browseButton()->focusPolicy(), Qt::NoFocus);
}

void TestBrowseEdit::dropsAreLeftToTheWindow()
{
    BrowseEdit edit;
    // None of the three widgets accepts drops, so a drop on the edit is left to the enclosing
    // window.
    QVERIFY(!edit.lineEdit()->acceptDrops());
    QVERIFY(!edit.browseButton()->acceptDrops());
    QVERIFY(!edit.acceptDrops());
}

void TestBrowseEdit::hintIsTheToolTip()
{
    BrowseEdit edit;
    // The hint is kept exactly as given, leading blank included, and is also set as the tooltip.
    edit.setHint(u" 保存先のﾌｫﾙﾀﾞ"_s);
    QCOMPARE(edit.hint(), u" 保存先のﾌｫﾙﾀﾞ"_s);
    QCOMPARE(edit.toolTip(), u" 保存先のﾌｫﾙﾀﾞ"_s);
}

QTEST_MAIN(TestBrowseEdit)
#include "tst_browse_edit.moc"

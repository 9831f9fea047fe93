/*
 * Checks that installing the Japanese translator changes Qt's own standard texts: the Cancel
 * button of a plain button box, and the Cancel button, window title and Open button of Qt's
 * widget-based folder dialog. The plain box must show the exact Japanese text. The folder dialog's
 * title and Open button are only checked to have lost their English wording.
 */
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "ui/qt_translation.h"

using namespace Qt::StringLiterals;

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void standardTextsAreJapanese()
    {
        QTranslator translator;
        // installJapanese must succeed; the translator lives on the stack until the end of the
        // test, so every check below runs while it is in place.
        QVERIFY(QtTranslation::installJapanese(*qApp, translator));

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);

        // The browse button's dialog: Qt's own folder dialog, as on a desktop without a native one.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const auto *box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QVERIFY(box->button(QDialogButtonBox::Cancel));
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
        // These checks compare against the English texts rather than exact Japanese ones, so they
        // hold whichever wording the translation supplies.
        QVERIFY(dialog.windowTitle() != u"Find Directory"_s);
        QVERIFY(box->button(QDialogButtonBox::Open)->text() != u"&Choose"_s);
        QVERIFY(!box->button(QDialogButtonBox::Open)->text().contains(u"Choose"_s));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"

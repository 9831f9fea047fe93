#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/widgets/hint_controller.h"
#include "ui/widgets/hint_window.h"

using namespace Qt::StringLiterals;

// The hint is drawn just below the pointer, so a pointer moving down passes over it. Only a real
// X server shows whether the hint window then catches the pointer.

namespace {

constexpr int Patience = 30000; // a bound on waiting, never a measurement

/// The last pointer position a widget of the program was told of.
class MotionSpy : public QObject
{
public:
    MotionSpy() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType())
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return false;
    }
    QPoint last;
};

/// Moves the real pointer and waits until the program has seen the motion.
void movePointer(MotionSpy &spy, const QPoint &global)
{
    QCursor::setPos(global);
    QTRY_COMPARE_WITH_TIMEOUT(spy.last, global, Patience);
}

} // namespace

class TestHintUnderPointer : public QObject
{
    Q_OBJECT

private slots:
    void hintNeverTakesThePointer()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        auto *upper = new QLabel(u"upper"_s, &window);
        upper->setGeometry(10, 10, 200, 60);
        upper->setToolTip(u" 上"_s);
        auto *lower = new QLabel(u"lower"_s, &window);
        lower->setGeometry(10, 70, 200, 60);
        lower->setToolTip(u" 下"_s);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        MotionSpy motion;
        HintController hints;
        hints.setShowDelay(20);
        QSignalSpy shown(&hints, &HintController::hintShown);
        QSignalSpy hidden(&hints, &HintController::hintHidden);
        movePointer(motion, window.mapToGlobal(QPoint(5, 190))); // on no control
        movePointer(motion, upper->mapToGlobal(QPoint(50, 20)));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, Patience);
        const QRect hint = hints.hintWindow()->geometry();
        QVERIFY2(hint.top() > QCursor::pos().y(), "the hint is below the pointer");

        // Down onto the hint, still on its control: the hint stays.
        hints.setShowDelay(Patience * 10); // from here on, only an immediate hint can show
        movePointer(motion, QPoint(QCursor::pos().x(), hint.top() + 2));
        QVERIFY(upper->rect().contains(upper->mapFromGlobal(QCursor::pos())));
        QVERIFY(hints.isHintVisible());
        QCOMPARE(hints.hintTarget(), upper);
        QCOMPARE(hidden.size(), 0);
        QVERIFY(hints.hideTimer()->isActive());

        // On down to the neighbour that lies under the hint: its hint shows at once.
        const QPoint onLower = lower->mapToGlobal(QPoint(50, 2));
        QVERIFY(hints.hintWindow()->geometry().contains(onLower));
        movePointer(motion, onLower);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, Patience);
        QCOMPARE(shown.last().first().toString(), u" 下"_s);
        QVERIFY(hints.isHintVisible());
        QCOMPARE(hints.hintTarget(), lower);
    }
};

QTEST_MAIN(TestHintUnderPointer)
#include "tst_hint_under_pointer.moc"

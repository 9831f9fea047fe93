#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The window program started where no window can be shown: a clear message and exit code 1, never
// Qt's abort (exit 134 and advice to reinstall). It runs as a portable copy in a temporary folder,
// with every variable that could lead it to a real display or the user's files replaced.
class TestWindowWithoutDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString program = m_folder.filePath(u"tevaro"_s);
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_EXECUTABLE), program));
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_PROFILE), m_folder.filePath(u"profile.txt"_s)));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    }

    void saysWhyAndExitsWithOne_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("message");
        // No variable names any window system.
        QTest::newRow("no display at all") << QStringList{} << u"no display found"_s;
        // A refused TCP connection: nothing listens on the port of a display this high.
        QTest::newRow("unreachable X display")
            << QStringList{u"DISPLAY=127.0.0.1:5999"_s} << u"could not be started (DISPLAY=127.0.0.1:5999"_s;
        QTest::newRow("Wayland socket that does not exist")
            << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"WAYLAND_DISPLAY=%1/no-socket"_s}
            << u"could not be started"_s;
        QTest::newRow("platform plug-in that does not exist")
            << QStringList{u"QT_QPA_PLATFORM=no-such-platform"_s} << u"QT_QPA_PLATFORM=no-such-platform"_s;
    }
    void saysWhyAndExitsWithOne()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, message);

        QProcessEnvironment environment;
        environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
        for (const char *folder :
             {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(folder), m_folder.path());
        environment.insert(u"XAUTHORITY"_s, m_folder.filePath(u"no-xauthority"_s));
        for (const QString &variable : variables) {
            const qsizetype equals = variable.indexOf(u'=');
            environment.insert(variable.left(equals), variable.mid(equals + 1).arg(m_folder.path()));
        }

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setStandardInputFile(QProcess::nullDevice());
        program.start(m_folder.filePath(u"tevaro"_s), {m_folder.filePath(u"clip.mp4"_s)});
        QVERIFY(program.waitForFinished(120000)); // a bound on waiting, never a measurement
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QVERIFY2(errors.contains(u"cannot be shown"_s), qPrintable(errors));
        QVERIFY2(!errors.contains(u"Reinstalling"_s), qPrintable(errors));
        QVERIFY(!QFile::exists(m_folder.filePath(u"Tevaro.ini"_s)));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestWindowWithoutDisplay)
#include "tst_window_without_display.moc"

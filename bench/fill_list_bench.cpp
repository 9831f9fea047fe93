// Times filling the main window's input list from one dropped folder: the folder search, the
// sort and the list view, as the user waits for them.
#include <cstdio>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/batch/batch_driver.h"
#include "core/program/error_sink.h"
#include "platform/desktop_launcher.h"
#include "platform/local_batch_platform.h"
#include "ui/main_window.h"

namespace {
// Sends each error message to standard error as its own line, so an error during the timed run
// needs no reply from anyone.
class PrintingSink : public ErrorSink
{
public:
    void showError(const QString &message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};
// open does nothing, so any request to open a URL during the run is dropped.
class NoLauncher : public DesktopLauncher
{
public:
    void open(const QUrl &) override {}
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A missing folder gives exit code 2, which is kept apart from 1 for a profile that could not
    // be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The temporary folder and the one-row profile.txt inside it must exist before the window is
    // built, and they are removed when programDir goes out of scope.
    QTemporaryDir programDir;
    QFile profile(programDir.filePath(QStringLiteral("profile.txt")));
    if (!profile.open(QIODevice::WriteOnly))
        return 1;
    profile.write("a,AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps\n");
    profile.close();

    ProgramContext context;
    context.layout = ProgramLayout::portable(programDir.filePath(QStringLiteral("tevaro")));
    PrintingSink errors;
    NoLauncher launcher;
    LocalBatchPlatform batchPlatform(context.layout.programDir());
    BatchDriver batch(batchPlatform);
    batch.setThumbnailFolder(context.layout.thumbnailFolder());
    MainWindow window(context, errors, launcher, batch);
    // The window is shown and its events handled before the timer starts, so its own first layout
    // is not counted.
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    window.addInputItem(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::processEvents(); // the list's first layout and paint
    // Converts nanoseconds to seconds, for example 1 500 000 000 ns becomes 1.500.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The list is found by its object name. If there is none, -1 is printed in place of the row
    // count.
    const auto *list = window.findChild<QAbstractItemView *>(QStringLiteral("ListBox1"));
    std::printf("%.3f %d\n", seconds, list ? list->model()->rowCount() : -1);
    return 0;
}

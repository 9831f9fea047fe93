// Runs one batch with the program's own driver and platform, without a window, for timing.
//
//   tevaro_batch_bench [--print-arguments] --output FOLDER --program-dir FOLDER FILE...
//
// Prints any message the batch would show to the error output; exits with 1 when there was one.
// With --print-arguments it runs nothing and prints, for each file, the encoder arguments of its
// thumbnail run and of its conversion run, each argument ended by a NUL and each run by one more,
// so that a script can run the very same commands.

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTextStream>

#include "core/batch/batch_driver.h"
#include "core/batch/encoder_command.h"
#include "platform/local_batch_platform.h"

using namespace Qt::StringLiterals;

namespace {

class HeadlessView : public ProgressView
{
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void showView() override {}
    void setNames(const QString &) override {}
    void clearThumbnail() override {}
    bool showThumbnail(const QString &path) override { return !QImageReader(path).read().isNull(); }
    void setSizePollActive(bool) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    EncodeSettings settings;
    settings.videoCodec = u"MJPEG"_s;
    QString programDir;
    QStringList inputs;
    bool printArguments = false;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--print-arguments"_s)
            printArguments = true;
        else if (argument == u"--output"_s && !arguments.isEmpty())
            settings.outputFolder = arguments.takeFirst();
        else if (argument == u"--program-dir"_s && !arguments.isEmpty())
            programDir = arguments.takeFirst();
        else
            inputs.append(argument);
    }
    if (inputs.isEmpty() || settings.outputFolder.isEmpty() || programDir.isEmpty()) {
        std::fputs(
            "usage: tevaro_batch_bench [--print-arguments] --output FOLDER --program-dir FOLDER FILE...\n",
            stderr);
        return 2;
    }
    if (printArguments) {
        const PathStyle style = PathRules::nativeStyle();
        const QString thumbnail = EncoderCommand::thumbnailPath(programDir, style);
        for (const QString &input : std::as_const(inputs)) {
            const QString output = EncoderCommand::buildOutputPath(settings.outputFolder, input, style);
            for (const QStringList &run : {EncoderCommand::buildThumbnailArguments(input, thumbnail),
                                           EncoderCommand::buildEncodeArguments(settings, input, output)}) {
                for (const QString &word : run) {
                    // The terminating NUL of the byte array ends the argument.
                    const QByteArray bytes = QFile::encodeName(word);
                    std::fwrite(bytes.constData(), 1, size_t(bytes.size()) + 1, stdout);
                }
                std::fputc('\0', stdout);
            }
        }
        return 0;
    }

    LocalBatchPlatform platform(programDir);
    BatchDriver driver(platform);
    driver.setThumbnailFolder(programDir);
    HeadlessView view;
    bool messages = false;
    QObject::connect(&driver, &BatchDriver::batchFinished, &app, [&messages](const BatchSummary &summary) {
        const QString message =
            summary.aborted ? BatchReport::abortMessage() : BatchReport::endMessage(summary);
        if (!message.isEmpty()) {
            QTextStream(stderr) << message << '\n';
            messages = true;
        }
    });
    QObject::connect(&driver, &BatchDriver::runningChanged, &app, [](bool running) {
        if (!running)
            QCoreApplication::quit();
    });
    if (!driver.start(inputs, settings, view))
        return 2;
    QCoreApplication::exec();
    return messages ? 1 : 0;
}

#include "core/batch/batch_listing.h"

#include "core/batch/batch_platform.h"
#include "core/batch/batch_summary.h"
#include "core/batch/encoder_command.h"
#include "core/text/file_names.h"
#include "core/text/path_rules.h"
#include "core/text/shell_quote.h"

using namespace Qt::StringLiterals;

namespace BatchListing {

QList<Line> plan(const QStringList &inputs, const EncodeSettings &settings, bool skipExisting,
                 BatchPlatform &platform)
{
    QList<Line> lines;
    const QList<BatchItem> items = planBatch(inputs, settings.outputFolder, PathRules::nativeStyle(),
                                             platform, platform.outputVolume(settings.outputFolder));
    lines.reserve(items.size());
    for (const BatchItem &item : items) {
        Line line{item};
        if (item.outputIsInput)
            line.kind = Line::Kind::SkippedForSafety;
        else if (!BatchReport::notFileReason(platform.entryKind(item.inputPath)).isEmpty())
            line.kind = Line::Kind::SkippedNotFile;
        else if (skipExisting && platform.isFile(item.outputPath))
            line.kind = Line::Kind::SkippedExisting;
        lines.append(line);
    }
    return lines;
}

QString dryRunLine(const QString &program, const EncodeSettings &settings, const BatchItem &item)
{
    return EncoderCommand::buildEncodeCommandLine(program, settings, item.inputPath, item.outputPath);
}

QByteArray shellLine(const QString &program, const EncodeSettings &settings, const BatchItem &item)
{
    // The encoder writes a temporary file of the output's folder, made by mktemp so that nothing
    // there is followed or overwritten, and the file takes the output's name only once the
    // encoder succeeded. The traps remove it on any other end: a signal, and also a closed error
    // output, which would otherwise end the shell as it reports the encoder's end. The exit
    // status is the encoder's. The file gets the mode the encoder would have given a new file.
    const QString output = item.outputPath;
    const QString folder = output.left(output.lastIndexOf(u'/'));
    const EncoderCommand::RunArguments run = EncoderCommand::encodeRun(settings, item.inputPath, output);
    const QStringList arguments = run.toList(PathRules::nativeStyle());
    const qsizetype outputAt = run.outputIndex();

    // File names go back to the bytes they came from.
    QList<QByteArray> words{FileNames::encodeFileName(program)};
    for (const QString &argument : arguments)
        words.append(FileNames::encodeFileName(argument));
    const QByteArray temporary =
        FileNames::encodeFileName(QString(folder + QString::fromUtf16(TemporaryTemplate)));
    const QByteArray target = FileNames::encodeFileName(output);

    QByteArray encoder = ShellQuote::quote(words.first());
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        encoder += ' ';
        if (i == outputAt) {
            // The temporary file in place of the output, with the output's "file:" prefix if any.
            const QString prefix = arguments.at(i).chopped(output.size());
            encoder +=
                (prefix.isEmpty() ? QByteArray() : ShellQuote::quote(FileNames::encodeFileName(prefix))) +
                "\"$t\"";
        } else
            encoder += ShellQuote::quote(words.at(i + 1));
    }
    return "(" + ShellQuote::setup(words + QList<QByteArray>{temporary, target}) +
           "t=; trap '[ -z \"$t\" ] || rm -f \"$t\"' EXIT; trap 'exit 129' HUP; trap 'exit 130' INT; "
           "trap 'exit 141' PIPE; trap 'exit 143' TERM; t=$(mktemp " +
           ShellQuote::quote(temporary) + ") && " + encoder +
           " < /dev/null && chmod \"$(printf %o $((0666 & ~0$(umask))))\" \"$t\" && [ ! -d " +
           ShellQuote::quote(target) + " ] && mv -f \"$t\" " + ShellQuote::quote(target) + " && t=)";
}

} // namespace BatchListing

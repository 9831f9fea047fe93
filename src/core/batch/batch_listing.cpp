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
    return EncoderCommand::buildEncodeCommandLine(program, settings, item.inputPath,
                                                  u'"' + item.outputPath + u'"');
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
    const QStringList arguments = EncoderCommand::buildEncodeArguments(settings, item.inputPath, output);
    const QString outputArgument = EncoderCommand::encoderPathArgument(output, PathRules::nativeStyle());
    qsizetype outputAt = arguments.lastIndexOf(outputArgument);
    if (outputAt < 0)
        outputAt = arguments.size() - 1;

    // File names go back to the bytes they came from.
    QList<QByteArray> words{FileNames::encodeFileName(program)};
    for (const QString &argument : arguments)
        words.append(FileNames::encodeFileName(argument));
    const QByteArray temporary =
        FileNames::encodeFileName(QString(folder + QString::fromUtf16(TemporaryTemplate)));
    const QByteArray target = FileNames::encodeFileName(output);

    QByteArray encoder;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            encoder += ' ';
        // The output argument with the temporary file in place of the output (any "file:"
        // prefix kept).
        if (i - 1 == outputAt) {
            const QByteArray &word = words.at(i);
            const QByteArray prefix = word.endsWith(target) ? word.chopped(target.size()) : QByteArray();
            encoder += (prefix.isEmpty() ? QByteArray() : ShellQuote::quote(prefix)) + "\"$t\"";
        } else
            encoder += ShellQuote::quote(words.at(i));
    }
    return "(" + ShellQuote::setup(words + QList<QByteArray>{temporary, target}) +
           "t=; trap '[ -z \"$t\" ] || rm -f \"$t\"' EXIT; trap 'exit 129' HUP; trap 'exit 130' INT; "
           "trap 'exit 141' PIPE; trap 'exit 143' TERM; t=$(mktemp " +
           ShellQuote::quote(temporary) + ") && " + encoder +
           " < /dev/null && chmod \"$(printf %o $((0666 & ~0$(umask))))\" \"$t\" && [ ! -d " +
           ShellQuote::quote(target) + " ] && mv -f \"$t\" " + ShellQuote::quote(target) + " && t=)";
}

} // namespace BatchListing

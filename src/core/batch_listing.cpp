/*
 * Lists a batch instead of running it: plan() marks the fate of each item planBatch() makes,
 * dryRunLine() renders a run as text for reading, and shellLine() renders it as bytes for a shell;
 * the two line functions take one item each and read nothing from the platform.
 */
#include "core/batch_listing.h"

#include "core/batch_platform.h"
#include "core/batch_summary.h"
#include "core/encoder_command.h"
#include "core/file_names.h"
#include "core/shell_quote.h"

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
        // Each item starts as Run and the first matching reason wins, so an input that would be
        // its own output is SkippedForSafety even when it is also not a regular file.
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
    // Only the output path gets quotes here; the input is handed over as it is.
    return EncoderCommand::buildEncodeCommandLine(program, settings, item.inputPath,
                                                  u'"' + item.outputPath + u'"');
}

QByteArray shellLine(const QString &program, const EncodeSettings &settings, const BatchItem &item)
{
    // File names go back to the bytes they came from.
    QList<QByteArray> words{FileNames::encodeFileName(program)};
    for (const QString &argument :
         EncoderCommand::buildEncodeArguments(settings, item.inputPath, item.outputPath))
        words.append(FileNames::encodeFileName(argument));
    // Reading from /dev/null keeps the encoder from taking the terminal's input, or the following
    // lines of a script fed on standard input.
    return ShellQuote::join(words) + " < /dev/null";
}

} // namespace BatchListing

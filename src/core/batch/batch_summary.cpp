/*
 * Turns the encoder's error output and a finished batch into the window's messages. failureReason
 * reads the tail of the encoder's output from its last line backwards, passing over progress
 * statistics and banner or stream-listing lines, to find the line that says why a run stopped.
 * endMessage joins one paragraph per kind of outcome in a fixed order, naming inputs by their
 * readable file names and shortening long folder paths.
 */
#include "core/batch/batch_summary.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/batch/encoder_command.h"
#include "core/text/file_names.h"
#include "core/text/path_rules.h"

using namespace Qt::StringLiterals;

namespace BatchReport {

namespace {

// Lines of the encoder's banner and stream listing: what it read and wrote, never why it stopped.
bool isInformationLine(const QString &line)
{
    static const QStringList prefixes{u"Input #"_s,         u"Output #"_s,       u"Stream mapping:"_s,
                                      u"Press [q]"_s,       u"ffmpeg version"_s, u"Conversion failed!"_s,
                                      u"Exiting normally"_s};
    // Any line starting with a space or tab is taken as part of such a listing.
    if (line.startsWith(u' ') || line.startsWith(u'\t'))
        return true;
    for (const QString &prefix : prefixes) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}

QString lastErrorLine(const QString &tail)
{
    // Both CR and LF split lines, so text separated only by carriage returns is split too; empty
    // pieces are dropped.
    const QStringList lines = tail.split(QRegularExpression(u"[\r\n]"_s), Qt::SkipEmptyParts);
    // From the end backwards, the first line that is neither blank, progress nor information wins;
    // an empty result means there was none.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->trimmed().isEmpty() || isProgressLine(*it) || isInformationLine(*it))
            continue;
        return it->trimmed();
    }
    return {};
}

// A path of any length fits in a message, readably: a long one keeps its start and its end.
QString shownPath(const QString &stored)
{
    constexpr qsizetype Keep = 120;
    const QString path = FileNames::readableFileName(stored);
    // Paths of up to 241 characters pass whole; a 300-character path becomes its first 120
    // characters, an ellipsis and its last 120, 241 in all.
    if (path.size() <= 2 * Keep + 1)
        return path;
    return path.left(Keep) + u'…' + path.right(Keep);
}

QString readableName(const QString &path)
{
    // Only the last path component, split by the native style, is shown.
    return FileNames::readableFileName(PathRules::fileName(path, PathRules::nativeStyle()));
}

QString names(const QList<BatchSummary::Entry> &entries)
{
    QStringList lines;
    for (const BatchSummary::Entry &entry : entries)
        lines.append(readableName(entry.inputPath));
    return lines.join(u'\n');
}

} // namespace

bool isProgressLine(const QString &line)
{
    // Two or more "key=value" statistics, or the closing sizes summary.
    static const QRegularExpression statistic(
        u"(?:^|\\s)(?:frame|fps|q|size|Lsize|time|bitrate|speed|dup|drop|elapsed)=\\s*\\S"_s);
    const QString trimmed = line.trimmed();
    // The closing sizes summary is recognised by its two labels rather than by key=value pairs.
    if (trimmed.startsWith(u"video:"_s) && trimmed.contains(u"audio:"_s))
        return true;
    auto matches = statistic.globalMatch(trimmed);
    int count = 0;
    // Counting stops at two, the threshold: "frame= 64 fps= 24" reaches it, a lone "size= 1024kB"
    // does not. Each key must start the line or follow whitespace.
    while (matches.hasNext() && count < 2) {
        matches.next();
        ++count;
    }
    return count >= 2;
}

QString failureReason(const QString &errorTail, int exitCode, bool crashed, const QString &signalName)
{
    // The missing-picture text is searched in the whole tail and outranks the last error line, but
    // only for a normal exit.
    if (!crashed && errorTail.contains(QStringView(EncoderCommand::MissingPictureError)))
        return missingPictureReason();
    const QString line = lastErrorLine(errorTail);
    if (!crashed)
        return line.isEmpty() ? u"エンコーダーが終了コード %1 で終了しました"_s.arg(exitCode) : line;
    // A crash keeps both: the signal's name when known, then the last error line when one was
    // found.
    QString reason = signalName.isEmpty() ? u"エンコーダーが異常終了しました"_s
                                          : u"エンコーダーが異常終了しました (%1)"_s.arg(signalName);
    if (!line.isEmpty())
        reason += u"。最後のエラー: "_s + line;
    return reason;
}

QString notFileReason(EntryKind kind)
{
    // Only the three special kinds get a reason; the empty result for the others tells the caller
    // to hand them to the encoder.
    switch (kind) {
    case EntryKind::Fifo:
        return u"名前付きパイプ (FIFO) です"_s;
    case EntryKind::Socket:
        return u"ソケットです"_s;
    case EntryKind::Device:
        return u"デバイスファイルです"_s;
    case EntryKind::Missing:
    case EntryKind::File:
    case EntryKind::Folder:
        break;
    }
    return {};
}

QString endMessage(const BatchSummary &summary)
{
    QStringList sections;
    // Sections come in a fixed order (interruption, folder, start failure, then the skipped,
    // renamed and failed lists) and are separated by a blank line; each list section is a heading
    // line followed by one line per input.
    if (summary.interrupted)
        sections.append(u"変換を中断しました。"_s);
    if (summary.noOutputFolder) {
        QString text = u"保存先フォルダ %1 を作成できないため、変換しませんでした。"_s.arg(
            shownPath(summary.outputFolder));
        if (!summary.folderFailure.isEmpty())
            text += u"\n(%1)"_s.arg(summary.folderFailure);
        sections.append(text);
    }
    if (!summary.startFailure.isEmpty()) {
        const EncoderProgram &encoder = summary.encoder;
        QString text =
            u"エンコーダー「%1」を起動できませんでした。残りのファイルは変換していません。\n"_s.arg(
                encoder.name);
        // Without a path, the message names where the encoder was looked for: the program folder
        // and PATH.
        if (encoder.path.isEmpty())
            text += u"探した場所: %1 と PATH のフォルダ"_s.arg(encoder.programDir);
        else
            text += u"起動しようとしたファイル: %1"_s.arg(encoder.path);
        text += u"\n(%1)"_s.arg(summary.startFailure);
        sections.append(text);
    }
    if (!summary.skippedForSafety.isEmpty()) {
        sections.append(u"次のファイルは出力先が変換元と同じファイルになるため、変換しませんでした。\n"_s +
                        names(summary.skippedForSafety));
    }
    if (!summary.skippedNotFiles.isEmpty()) {
        QStringList lines;
        for (const BatchSummary::Entry &entry : summary.skippedNotFiles)
            lines.append(readableName(entry.inputPath) + u": "_s + entry.reason);
        sections.append(u"次のファイルは通常のファイルではないため、変換しませんでした。\n"_s +
                        lines.join(u'\n'));
    }
    if (!summary.skippedExisting.isEmpty()) {
        sections.append(u"次のファイルは出力先が既にあるため、変換しませんでした。\n"_s +
                        names(summary.skippedExisting));
    }
    if (!summary.renamed.isEmpty()) {
        QStringList lines;
        for (const BatchSummary::Entry &entry : summary.renamed)
            lines.append(readableName(entry.inputPath) + u" -> "_s + entry.reason);
        sections.append(
            u"保存先のファイルシステムでは使えない文字があるため、次の出力は文字を置き換えた名前にしました。\n"_s +
            lines.join(u'\n'));
    }
    if (!summary.failures.isEmpty()) {
        QStringList lines;
        for (const BatchSummary::Entry &failure : summary.failures)
            lines.append(readableName(failure.inputPath) + u": "_s + failure.reason);
        sections.append(u"次のファイルは変換できませんでした。\n"_s + lines.join(u'\n'));
    }
    return sections.join(u"\n\n"_s);
}

QString missingPictureReason()
{
    return u"映像がありません (音声だけのファイルか、カバー画像しかないファイルです)"_s;
}

QString abortMessage()
{
    return u"非対応フォーマットが含まれていました。処理を中止します。"_s;
}

} // namespace BatchReport

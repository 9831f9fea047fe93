/*
 * Shows batch progress on a stream. itemStarted stores each running file's name by index, and
 * redraw rebuilds the live block from the estimate: it climbs back over the lines it drew last
 * time, rewrites each one cleared and cut to the terminal's width, and erases what is left below.
 * itemFinished clears the block and prints the closing line in its place, so the next redraw draws
 * the block under it; m_drawnLines carries the block's height between these calls.
 */
#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "core/batch/encoder_progress.h"

using namespace Qt::StringLiterals;

namespace {

// Wide (East Asian) characters take two columns; enough to keep a line from wrapping.
int displayWidth(QChar c)
{
    // Each char16_t counts alone, so a surrogate pair counts as two one-column units.
    const char16_t code = c.unicode();
    return (code >= 0x1100 && code <= 0x115f) || (code >= 0x2e80 && code <= 0xa4cf) ||
                   (code >= 0xac00 && code <= 0xd7a3) || (code >= 0xf900 && code <= 0xfaff) ||
                   (code >= 0xfe30 && code <= 0xfe4f) || (code >= 0xff00 && code <= 0xff60) ||
                   (code >= 0xffe0 && code <= 0xffe6)
               ? 2
               : 1;
}

QString fitted(const QString &line, int columns)
{
    int width = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        width += displayWidth(line.at(i));
        // Stops one short of the width, so the line never fills the last column; with 80 columns
        // and forty wide characters, width passes 79 at i = 39, leaving 39 characters in 78
        // columns.
        if (width > columns - 1)
            return line.left(i);
    }
    return line;
}

// Control characters of a file name must not move the cursor.
QString printable(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return text;
}

} // namespace

TerminalProgress::TerminalProgress(std::FILE *stream, bool live, int total)
    : m_stream(stream)
    , m_live(live)
    , m_total(total)
{}

QString TerminalProgress::place(int index) const
{
    return u"[%1/%2]"_s.arg(index + 1).arg(m_total);
}

void TerminalProgress::itemStarted(int index, const QString &name)
{
    // Control characters are replaced before storing; the QMap then lists the running files by
    // index.
    m_running.insert(index, printable(name));
}

void TerminalProgress::itemFinished(int index, const QString &line)
{
    m_running.remove(index);
    // The block is erased first, so the closing line takes its place.
    clear();
    write(printable(line) + u'\n');
}

void TerminalProgress::redraw(const BatchTimeEstimate &estimate, qint64 nowMs)
{
    if (!m_live)
        return;
    const int width = columns();
    QStringList lines;
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it) {
        const std::optional<qint64> left = estimate.itemTimeLeft(it.key(), nowMs);
        lines.append(u"%1 %2  %3%  残り %4"_s.arg(place(it.key()), it.value())
                         .arg(estimate.percent(it.key()), 3)
                         .arg(left ? EncoderProgress::formatClock(*left) : u"--:--"_s));
    }
    const std::optional<qint64> batchLeft = estimate.batchTimeLeft(nowMs);
    lines.append(u"完了 %1/%2 ファイル  全体の残り %3"_s.arg(estimate.finishedCount())
                     .arg(m_total)
                     .arg(batchLeft ? EncoderProgress::formatClock(*batchLeft) : u"--:--"_s));
    QString text;
    // Moves up to the first line of the previous block; on the first draw nothing is there.
    if (m_drawnLines > 0)
        text += u"\r\x1b[%1A"_s.arg(m_drawnLines);
    for (const QString &line : std::as_const(lines))
        text += u"\r\x1b[2K"_s + fitted(line, width) + u'\n';
    // Lines left over from a taller block.
    if (lines.size() < m_drawnLines)
        text += u"\x1b[J"_s;
    // The next redraw or clear climbs this many lines.
    m_drawnLines = int(lines.size());
    write(text);
}

void TerminalProgress::clear()
{
    if (!m_live || m_drawnLines == 0)
        return;
    write(u"\r\x1b[%1A\x1b[J"_s.arg(m_drawnLines));
    m_drawnLines = 0;
}

void TerminalProgress::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream);
    // Flushed at once, so each redraw shows even on a buffered stream.
    std::fflush(m_stream);
}

int TerminalProgress::columns() const
{
    winsize size{};
    // ioctl fails when the stream is not a terminal; that case and a reported width of 10 or less
    // both use 80.
    if (::ioctl(fileno(m_stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 10)
        return size.ws_col;
    return 80;
}

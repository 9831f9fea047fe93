/*
 * Reads timing from the encoder's text output: the Duration line of an input and the key=value
 * blocks of its progress output, both in microseconds, and turns them into percentages, clock text
 * and time-left estimates. ProgressStream is fed one line at a time and keeps the time of the last
 * complete block. BatchTimeEstimate keeps a start time, duration and position per item, set by
 * calls indexed by the item's place in the batch, and extrapolates from elapsed time.
 */
#include "core/batch/encoder_progress.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EncoderProgress {

QByteArrayView trimmedField(QByteArrayView text)
{
    // Leading spaces and tabs go; trailing CR and LF are stripped as well, so lines split only at
    // LF still match.
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.chop(1);
    return text;
}

// Only plain digits, at most maxDigits of them: a sign, a space or "N/A" gives nullopt. Twelve
// digits cannot overflow qint64 here.
std::optional<qint64> decimalDigits(QByteArrayView text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<qint64> parseClock(QByteArrayView text)
{
    text = trimmedField(text);
    const qsizetype firstColon = text.indexOf(':');
    // The second colon is searched after the first, so secondColon is relative to it and equals
    // the minutes field's length.
    const qsizetype secondColon = firstColon < 0 ? -1 : text.sliced(firstColon + 1).indexOf(':');
    if (secondColon < 0)
        return std::nullopt;
    const QByteArrayView hoursText = text.first(firstColon);
    const QByteArrayView minutesText = text.sliced(firstColon + 1, secondColon);
    // Seconds start past both colons: firstColon + 1 + secondColon + 1.
    QByteArrayView secondsText = text.sliced(firstColon + secondColon + 2);
    QByteArrayView fractionText;
    if (const qsizetype dot = secondsText.indexOf('.'); dot >= 0) {
        fractionText = secondsText.sliced(dot + 1);
        secondsText = secondsText.first(dot);
        // A dot with no digits after it is rejected; no dot at all means a zero fraction.
        if (fractionText.isEmpty())
            return std::nullopt;
    }
    const auto hours = decimalDigits(hoursText, 12);
    const auto minutes = decimalDigits(minutesText, 12);
    const auto seconds = decimalDigits(secondsText, 12);
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    qint64 micro = 0;
    // Fraction digits are weighted from 100000 down: ".5" adds 500000 µs, ".04" adds 40000, and
    // digits past the sixth weigh 0.
    qint64 scale = 100000;
    for (const char c : fractionText) {
        if (c < '0' || c > '9')
            return std::nullopt;
        micro += (c - '0') * scale;
        scale /= 10;
    }
    // Example: "01:02:03.5" gives ((1*60+2)*60+3)*1000000 + 500000 = 3723500000.
    return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000000 + micro;
}

std::optional<qint64> parseDurationLine(QByteArrayView line)
{
    const QByteArrayView trimmedLine = trimmedField(line);
    if (!trimmedLine.startsWith("Duration:"))
        return std::nullopt;
    // 9 is the length of "Duration:"; only the text before the first comma is the clock, so "
    // 00:01:30.00, start: 0" gives 90000000.
    QByteArrayView rest = trimmedLine.sliced(9);
    if (const qsizetype comma = rest.indexOf(','); comma >= 0)
        rest = rest.first(comma);
    return parseClock(rest);
}

int percent(qint64 doneUs, qint64 totalUs)
{
    // An unknown or zero duration, or no progress yet, reads as 0%; the result is capped at 100 if
    // the position passes the duration.
    if (totalUs <= 0 || doneUs <= 0)
        return 0;
    return int(std::min<qint64>(100, doneUs * 100 / totalUs));
}

QString formatClock(qint64 milliseconds)
{
    // Rounded to the nearest second: 1499 ms shows 0:01 and 3723500 ms shows 1:02:04; negative
    // times clamp to 0:00.
    const qint64 seconds = std::max<qint64>(0, (milliseconds + 500) / 1000);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString secondsText = u"%1"_s.arg(seconds % 60, 2, 10, QChar(u'0'));
    if (hours > 0)
        return u"%1:%2:"_s.arg(hours).arg(minutes, 2, 10, QChar(u'0')) + secondsText;
    // Under an hour the minutes are not padded: 65000 ms shows 1:05.
    return u"%1:"_s.arg(minutes) + secondsText;
}

} // namespace EncoderProgress

bool ProgressStream::addLine(QByteArrayView line)
{
    line = EncoderProgress::trimmedField(line);
    const qsizetype equals = line.indexOf('=');
    // equals <= 0 rejects both a line without '=' and one with an empty key.
    if (equals <= 0)
        return false;
    const QByteArrayView key = line.first(equals);
    const QByteArrayView value = line.sliced(equals + 1);
    // out_time_us takes precedence: out_time is read only while no out_time_us value has been
    // taken in this block.
    if (key == "out_time_us") {
        // "N/A" until the first frame is out.
        m_blockUs = EncoderProgress::decimalDigits(value, 12).value_or(-1);
    } else if (key == "out_time" && m_blockUs < 0) {
        m_blockUs = EncoderProgress::parseClock(value).value_or(-1);
    } else if (key == "progress") {
        if (m_blockUs >= 0)
            m_positionUs = m_blockUs;
        m_blockUs = -1;
        if (value == "end")
            m_ended = true;
        return true;
    }
    return false;
}

// A negative count gives no items; the setters ignore any index outside the list.
BatchTimeEstimate::BatchTimeEstimate(int itemCount, qint64 startMs)
    : m_items(std::max(0, itemCount))
    , m_startMs(startMs)
{}

void BatchTimeEstimate::itemStarted(int index, qint64 nowMs)
{
    if (index >= 0 && index < m_items.size())
        m_items[index].startMs = nowMs;
}

void BatchTimeEstimate::setDuration(int index, qint64 durationUs)
{
    // Durations of zero or less are ignored, so an unknown duration never replaces a known one.
    if (index >= 0 && index < m_items.size() && durationUs > 0)
        m_items[index].durationUs = durationUs;
}

void BatchTimeEstimate::setPosition(int index, qint64 positionUs)
{
    if (index >= 0 && index < m_items.size() && positionUs >= 0)
        m_items[index].positionUs = positionUs;
}

void BatchTimeEstimate::itemFinished(int index, qint64)
{
    // A repeated finish is ignored, so m_finished counts each item once.
    if (index < 0 || index >= m_items.size() || m_items[index].finished)
        return;
    Item &item = m_items[index];
    item.finished = true;
    // With a known duration, a finished item counts as fully done in the batch's progress sums.
    if (item.durationUs > 0)
        item.positionUs = item.durationUs;
    ++m_finished;
}

int BatchTimeEstimate::percent(int index) const
{
    if (index < 0 || index >= m_items.size())
        return 0;
    const Item &item = m_items.at(index);
    return item.finished ? 100 : EncoderProgress::percent(item.positionUs, item.durationUs);
}

std::optional<qint64> BatchTimeEstimate::itemTimeLeft(int index, qint64 nowMs) const
{
    if (index < 0 || index >= m_items.size())
        return std::nullopt;
    const Item &item = m_items.at(index);
    if (item.finished)
        return 0;
    if (item.startMs < 0 || item.durationUs <= 0 || item.positionUs <= 0)
        return std::nullopt;
    const qint64 elapsed = std::max<qint64>(0, nowMs - item.startMs);
    const qint64 left = std::max<qint64>(0, item.durationUs - item.positionUs);
    // Linear extrapolation, elapsed time times work left over work done: 20000 ms elapsed at 30 s
    // of a 90 s input gives 20000 * 60 / 30 = 40000 ms.
    return qint64(double(elapsed) * double(left) / double(item.positionUs));
}

std::optional<qint64> BatchTimeEstimate::batchTimeLeft(qint64 nowMs) const
{
    qint64 knownDurations = 0;
    int knownCount = 0;
    qint64 done = 0;
    for (const Item &item : m_items) {
        if (item.durationUs > 0) {
            knownDurations += item.durationUs;
            ++knownCount;
        }
        done += item.positionUs;
    }
    const qint64 elapsed = nowMs - m_startMs;
    // done includes finished items' positions, so the rate covers the whole batch since m_startMs.
    // There is no estimate before any progress or any known duration.
    if (done <= 0 || elapsed <= 0 || knownCount == 0)
        return std::nullopt;
    // Items whose duration is still unknown are assumed to last the mean of the known ones: known
    // durations of 60 s and 120 s give a 90 s guess for a third item.
    const qint64 meanDuration = knownDurations / knownCount;
    qint64 remaining = 0;
    for (const Item &item : m_items) {
        if (item.finished)
            continue;
        const qint64 duration = item.durationUs > 0 ? item.durationUs : meanDuration;
        remaining += std::max<qint64>(0, duration - item.positionUs);
    }
    // Remaining work is scaled by the batch's rate so far, elapsed milliseconds per microsecond
    // done.
    return qint64(double(remaining) * double(elapsed) / double(done));
}

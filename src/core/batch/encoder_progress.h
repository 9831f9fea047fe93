#pragma once

#include <optional>

#include <QByteArrayView>
#include <QList>
#include <QString>

/// Reading the encoder's progress: the input's duration from its error output and the position
/// reached from the key=value blocks that "-progress pipe:1" writes to its standard output.
namespace EncoderProgress {

/// text without the blanks, tabs and line breaks around it, as the encoder pads its fields.
QByteArrayView trimmedField(QByteArrayView text);
/// A number of at most maxDigits decimal digits and nothing else; nothing otherwise.
std::optional<qint64> decimalDigits(QByteArrayView text, int maxDigits);

/// The duration in microseconds from a line such as "  Duration: 00:01:02.50, start: ...";
/// nothing for other lines and for "Duration: N/A".
std::optional<qint64> parseDurationLine(QByteArrayView line);

/// "HH:MM:SS[.fraction]" in microseconds; nothing when malformed. Negative times, which ffmpeg
/// prints before the first frame, are refused too.
std::optional<qint64> parseClock(QByteArrayView text);

/// Percentage of done within total, 0 to 100; 0 when the total is unknown.
int percent(qint64 doneUs, qint64 totalUs);

/// "m:ss", or "h:mm:ss" from one hour on; negative times count as 0.
QString formatClock(qint64 milliseconds);

} // namespace EncoderProgress

/// Follows one "-progress" stream line by line. A block ends with "progress=continue" or
/// "progress=end"; the position reached is taken from "out_time_us" (or "out_time" when the
/// former is "N/A").
class ProgressStream
{
public:
    /// Feeds one line, with or without its line break. True when it ended a block.
    bool addLine(QByteArrayView line);

    /// Microseconds of output written at the end of the last block; -1 before any.
    qint64 positionUs() const { return m_positionUs; }
    /// True once the encoder has said "progress=end".
    bool ended() const { return m_ended; }

private:
    qint64 m_blockUs = -1;
    qint64 m_positionUs = -1;
    bool m_ended = false;
};

/// Time-left estimates for the items of a batch running side by side and for the whole batch.
/// Times are given by the caller (milliseconds on one steady clock), so the arithmetic can be
/// checked without waiting.
class BatchTimeEstimate
{
public:
    explicit BatchTimeEstimate(int itemCount, qint64 startMs);

    void itemStarted(int index, qint64 nowMs);
    void setDuration(int index, qint64 durationUs);
    void setPosition(int index, qint64 positionUs);
    /// Finished in any way; converted or not, it counts as done.
    void itemFinished(int index, qint64 nowMs);

    int percent(int index) const;
    /// Milliseconds left for a running item at nowMs; nothing until it has made progress.
    std::optional<qint64> itemTimeLeft(int index, qint64 nowMs) const;
    /// Milliseconds left for the batch: the media still to convert over the rate reached so far.
    /// Items not yet started count with the mean duration of the items whose duration is known.
    /// Nothing until some progress has been made.
    std::optional<qint64> batchTimeLeft(qint64 nowMs) const;
    int finishedCount() const { return m_finished; }

private:
    struct Item
    {
        qint64 startMs = -1;
        qint64 durationUs = -1;
        qint64 positionUs = 0;
        bool finished = false;
    };

    QList<Item> m_items;
    qint64 m_startMs;
    int m_finished = 0;
};

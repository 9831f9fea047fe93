#pragma once

#include <cstdio>

#include <QMap>
#include <QString>

class BatchTimeEstimate;

/// The batch's progress on the error output. On a terminal: a live block with one line per
/// running file (its place, name, percentage and time left) and a batch line, redrawn in place,
/// with finished files scrolling above it. Elsewhere: one plain line per finished file.
class TerminalProgress
{
public:
    TerminalProgress(std::FILE *stream, bool live, int total);

    void itemStarted(int index, const QString &name);
    /// Prints the file's closing line, above the live block when there is one.
    void itemFinished(int index, const QString &line);
    /// Redraws the live block from the estimate at nowMs; does nothing when not live.
    void redraw(const BatchTimeEstimate &estimate, qint64 nowMs);
    /// Removes the live block, so that what follows starts on a clean line.
    void clear();
    /// "[3/120]", the place of an item counted from 1.
    QString place(int index) const;

private:
    void write(const QString &text);
    int columns() const;

    std::FILE *m_stream;
    bool m_live;
    int m_total;
    int m_drawnLines = 0;
    QMap<int, QString> m_running; // index -> name, in batch order
};

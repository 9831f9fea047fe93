#include "platform/media_probe.h"

#include <deque>
#include <memory>

#include <QProcess>

#include "core/batch/source_streams.h"

using namespace Qt::StringLiterals;

namespace MediaProbe {

namespace {

constexpr int Patience = 30000; // a prober that hangs on one input must not stall the listing

Probed probedOf(QProcess &process)
{
    Probed probed;
    if (!process.waitForFinished(Patience)) {
        process.kill();
        process.waitForFinished();
        return probed;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return probed;
    // The prober lists the input as the encoder does, so the batch's own reading of the listing
    // decides the matrix.
    bool listingRead = false;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        probed.header.addLine(line);
        if (listingRead)
            continue;
        if (SourceStreams::isEndOfInputListing(line)) {
            listingRead = true;
            continue;
        }
        if (const std::optional<QString> matrix = SourceStreams::inputMatrix(line)) {
            probed.inputMatrix = *matrix;
            listingRead = true;
        }
    }
    // A readable input without a picture converts with the plain path, as the batch does.
    if (!probed.inputMatrix)
        probed.inputMatrix = QString::fromUtf16(SourceStreams::OwnMatrix);
    return probed;
}

} // namespace

QString programName()
{
#ifdef Q_OS_WIN
    return u"ffprobe.exe"_s;
#else
    return u"ffprobe"_s;
#endif
}

QList<Probed> probeAll(const QString &prober, const QStringList &inputs, int parallel)
{
    QList<Probed> headers;
    headers.reserve(inputs.size());
    std::deque<std::unique_ptr<QProcess>> running;
    qsizetype next = 0;
    while (qsizetype(headers.size()) < inputs.size()) {
        while (next < inputs.size() && qsizetype(running.size()) < std::max(1, parallel)) {
            auto process = std::make_unique<QProcess>();
            process->setStandardInputFile(QProcess::nullDevice());
            process->setStandardOutputFile(QProcess::nullDevice());
            // "file:" keeps a name that looks like a protocol or an option a file.
            process->start(prober, {u"-hide_banner"_s, u"-i"_s, u"file:"_s + inputs.at(next++)});
            running.push_back(std::move(process));
        }
        std::unique_ptr<QProcess> first = std::move(running.front());
        running.pop_front();
        headers.append(probedOf(*first));
    }
    return headers;
}

} // namespace MediaProbe

#include "platform/media_probe.h"

#include <deque>
#include <memory>

#include <QProcess>

using namespace Qt::StringLiterals;

namespace MediaProbe {

namespace {

constexpr int Patience = 30000; // a prober that hangs on one input must not stall the listing

EncoderHeader headerOf(QProcess &process)
{
    EncoderHeader header;
    if (!process.waitForFinished(Patience)) {
        process.kill();
        process.waitForFinished();
        return header;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return header;
    for (const QByteArray &line : process.readAllStandardError().split('\n'))
        header.addLine(line);
    return header;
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

QList<EncoderHeader> probeAll(const QString &prober, const QStringList &inputs, int parallel)
{
    QList<EncoderHeader> headers;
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
        headers.append(headerOf(*first));
    }
    return headers;
}

} // namespace MediaProbe

// Prints the predicted output size of each file, as a batch predicts it once the encoder has
// named the input's length, for comparing with what the conversion really writes.
//
//   tevaro_size_bench --size WxH --fps N --video-bitrate N --sample-rate R FILE...
//
// One line per file: the predicted bytes, a tab, the file.

#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "core/batch/size_prediction.h"
#include "platform/media_probe.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    EncodeSettings settings;
    settings.videoCodec = u"MJPEG"_s;
    QStringList inputs;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--size"_s && !arguments.isEmpty())
            settings.setValue(Parameter::FrameSize, arguments.takeFirst() == u"720x480"_s ? 1 : 0);
        else if (argument == u"--fps"_s && !arguments.isEmpty())
            settings.setValue(Parameter::FrameRate, arguments.takeFirst().toInt());
        else if (argument == u"--video-bitrate"_s && !arguments.isEmpty())
            settings.setValue(Parameter::VideoBitrate, arguments.takeFirst().toInt());
        else if (argument == u"--sample-rate"_s && !arguments.isEmpty())
            settings.setValue(Parameter::SampleRate, arguments.takeFirst() == u"24000"_s ? 1 : 0);
        else
            inputs.append(argument);
    }
    const QList<MediaProbe::Probed> probed = MediaProbe::probeAll(MediaProbe::programName(), inputs, 1);
    QTextStream out(stdout);
    const SizePredictor predictor(settings);
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const EncoderHeader &header = probed.at(i).header;
        const std::optional<qint64> duration = header.durationUs();
        out << (duration ? predictor.predictedBytes(*duration, header.audioChannels()) : -1) << '\t'
            << inputs.at(i) << '\n';
    }
    return 0;
}

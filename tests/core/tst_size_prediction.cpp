/*
 * Tests the estimate of an encoder's output size. EncoderHeader reads the lines ffmpeg prints to
 * learn the input's duration and audio channel count. SizePredictor turns settings, duration and
 * channels into bytes, and names a channel count for a layout word. refusal weighs the predicted
 * size against the output volume's kind and free space, and formatBytes renders a size for
 * display. Every test slot takes its rows from the _data slot of the same name.
 */
#include <QTest>

#include "core/batch/size_prediction.h"

using namespace Qt::StringLiterals;

class TestSizePrediction : public QObject
{
    Q_OBJECT

private slots:
    // The lines the encoder prints before it converts, as ffmpeg writes them.
    void header_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<qint64>("durationUs"); // -1: not known
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("complete");

        const QByteArray input = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':";
        const QByteArray video =
            "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, "
            "bt709), 1920x1080, 4000 kb/s, 29.97 fps";
        // 01:02:03.50 is 3600 + 120 + 3.5 = 3723.5 seconds, so 3723500000 microseconds. The
        // "Stream mapping:" line is what completes the header.
        QTest::newRow("stereo input, up to the mapping")
            << QByteArrayList{input, "  Duration: 01:02:03.50, start: 0.000000, bitrate: 4130 kb/s", video,
                              "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, "
                              "stereo, "
                              "fltp, 128 kb/s (default)",
                              "Stream mapping:"}
            << qint64(3723500000) << 2 << true;
        // The count is the largest among the audio streams: 5.1 gives 6 and mono 1, so 6. Here an
        // "Output #0" line completes the header instead of the mapping.
        QTest::newRow("5.1 and mono streams: the most channels")
            << QByteArrayList{"  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s",
                              "  Stream #0:1: Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s",
                              "  Stream #0:2: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s",
                              "Output #0, avi, to 'x.avi':"}
            << qint64(10000000) << 6 << true;
        // Without an audio stream the channel count stays 0.
        QTest::newRow("no sound") << QByteArrayList{"  Duration: 00:00:01.00, start: 0.0", video,
                                                    "Stream mapping:"}
                                  << qint64(1000000) << 0 << true;
        // "N/A" leaves the duration empty, which the test reads as -1; the header still completes.
        QTest::newRow("unknown duration")
            << QByteArrayList{"  Duration: N/A, start: 0.000000, bitrate: N/A", "Stream mapping:"}
            << qint64(-1) << 0 << true;
        // An audio line naming no layout at all is taken as two channels.
        QTest::newRow("layout not named counts as stereo")
            << QByteArrayList{"  Duration: 00:00:02.00", "  Stream #0:1: Audio: pcm_s16le, 8000 Hz, s16",
                              "Stream mapping:"}
            << qint64(2000000) << 2 << true;
        // Only the first Duration line counts. The capitalised tag line and the later duration
        // leave the 2 seconds, 2000000 microseconds, unchanged.
        QTest::newRow("a later duration is another input's or a tag")
            << QByteArrayList{"  Duration: 00:00:02.00", "    DURATION        : 00:10:00.000000000",
                              "  Duration: 05:00:00.00", "Stream mapping:"}
            << qint64(2000000) << 0 << true;
        // Once complete, the header ignores further lines: the 7.1 stream after the mapping does
        // not raise the count from 0.
        QTest::newRow("lines after the mapping change nothing")
            << QByteArrayList{"  Duration: 00:00:02.00",
                              "Stream mapping:", "  Stream #0:1: Audio: pcm_s16le, 48000 Hz, 7.1, s16"}
            << qint64(2000000) << 0 << true;
        // An error before the mapping leaves the header incomplete but keeps the duration already
        // read.
        QTest::newRow("ended before the mapping")
            << QByteArrayList{"  Duration: 00:00:02.00", "clip.mp4: Invalid data found when processing input"}
            << qint64(2000000) << 0 << false;
    }
    void header()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(qint64, durationUs);
        QFETCH(int, channels);
        QFETCH(bool, complete);

        EncoderHeader header;
        int completions = 0;
        // Counts the lines for which addLine reported completion. A complete header must report it
        // exactly once, on the completing line and not on later ones, and an incomplete one never.
        for (const QByteArray &line : std::as_const(lines))
            completions += header.addLine(line) ? 1 : 0;
        // value_or(-1) maps an unknown duration onto the column's -1.
        QCOMPARE(header.durationUs().value_or(-1), durationUs);
        QCOMPARE(header.audioChannels(), channels);
        QCOMPARE(header.isComplete(), complete);
        QCOMPARE(completions, complete ? 1 : 0);
    }

    void layouts_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<int>("channels"); // -1: none named
        QTest::newRow("mono") << QByteArray("mono") << 1;
        QTest::newRow("stereo") << QByteArray(" stereo") << 2;
        // A numbered layout adds the numbers on both sides of the dot: 2.1 gives 3, 5.1 gives 6,
        // 7.1 gives 8 and 22.2 gives 24. A leading space, as in " stereo", is tolerated.
        QTest::newRow("2.1") << QByteArray("2.1") << 3;
        QTest::newRow("quad") << QByteArray("quad") << 4;
        QTest::newRow("5.1(side)") << QByteArray("5.1(side)") << 6;
        QTest::newRow("7.1") << QByteArray("7.1") << 8;
        QTest::newRow("22.2") << QByteArray("22.2") << 24;
        // "N channels" yields N. A sample format such as fltp names no layout, and "x.1" fails
        // because the part before the dot is not a number.
        QTest::newRow("counted") << QByteArray("3 channels") << 3;
        QTest::newRow("sample format") << QByteArray("fltp") << -1;
        QTest::newRow("nonsense number") << QByteArray("x.1") << -1;
    }
    void layouts()
    {
        QFETCH(QByteArray, layout);
        QFETCH(int, channels);
        QCOMPARE(SizePredictor::channelsOfLayout(layout).value_or(-1), channels);
    }

    // What the encoder writes is never predicted below what was asked, and at the bottom of the
    // range it is what the encoder really writes (about 2,300 kbps for 512 at 640x480, 30 fps).
    void videoBitrate_data()
    {
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("atMost");
        // At least what a noisy source writes, and what a fractal writes.
        QTest::newRow("512 at 640x480, 30 fps") << 0 << 30 << 512 << 2810 << 4000;
        QTest::newRow("512 at 720x480, 30 fps") << 1 << 30 << 512 << 2720 << 4000;
        QTest::newRow("8000 at 640x480, 30 fps") << 0 << 30 << 8000 << 8430 << 11000;
        // At 1 fps only the floor is checked: the prediction may not fall below the 512 asked.
        QTest::newRow("1 fps keeps at least what was asked") << 0 << 1 << 512 << 512 << 1000;
        // 20 fps lies between the measured rates; the result must still be at least the 3000
        // asked.
        QTest::newRow("between measured rates") << 0 << 20 << 3000 << 3000 << 5000;
    }
    void videoBitrate()
    {
        QFETCH(int, frameSize);
        QFETCH(int, frameRate);
        QFETCH(int, asked);
        QFETCH(int, atLeast);
        QFETCH(int, atMost);
        EncodeSettings settings;
        settings.setValue(Parameter::FrameSize, frameSize);
        settings.setValue(Parameter::FrameRate, frameRate);
        settings.setValue(Parameter::VideoBitrate, asked);
        const int written = SizePredictor::writtenVideoKbps(settings);
        // On failure the message shows the predicted figure, since the row gives only bounds.
        QVERIFY2(written >= atLeast && written <= atMost, qPrintable(QString::number(written)));
    }

    void soundAndLength_data()
    {
        QTest::addColumn<int>("sampleRate"); // 0 = 48000, 1 = 24000
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("soundBytesPerSecond");
        // With 16-bit PCM, 48000 samples × 2 bytes × 2 channels = 192000 bytes a second. 24 kHz
        // stereo and 48 kHz mono both halve it to 96000. Six channels give the stereo figure
        // because the sound is mixed down to two.
        QTest::newRow("48 kHz stereo") << 0 << 2 << qint64(192000);
        QTest::newRow("24 kHz stereo") << 1 << 2 << qint64(96000);
        QTest::newRow("48 kHz mono") << 0 << 1 << qint64(96000);
        QTest::newRow("5.1 mixed down to stereo") << 0 << 6 << qint64(192000);
        QTest::newRow("no sound") << 0 << 0 << qint64(0);
    }
    // Sound is PCM of the chosen rate, 16 bits a sample; everything grows with the length.
    void soundAndLength()
    {
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(qint64, soundBytesPerSecond);
        EncodeSettings settings;
        settings.setValue(Parameter::SampleRate, sampleRate);
        // Only the sample rate is set; frame size, frame rate and video bitrate keep
        // EncodeSettings' defaults in both the predictor and the video figure.
        const SizePredictor predictor(settings);
        // kbps × 1000 / 8 turns the video rate into bytes per second.
        const qint64 videoPerSecond = SizePredictor::writtenVideoKbps(settings) * 1000 / 8;
        const qint64 tenMinutes = predictor.predictedBytes(600000000, channels);
        const qint64 twentyMinutes = predictor.predictedBytes(1200000000, channels);
        // Lengths are in microseconds, so the two predictions are 600 s apart. Subtracting them
        // cancels any fixed part and leaves the growth per second.
        const qint64 perSecond = (twentyMinutes - tenMinutes) / 600;
        // The container adds a little for every frame and packet, never much.
        QVERIFY2(perSecond >= videoPerSecond + soundBytesPerSecond, qPrintable(QString::number(perSecond)));
        // Up to 2% above the sum of video and sound is allowed for the container's per-frame and
        // per-packet cost.
        QVERIFY2(perSecond <= (videoPerSecond + soundBytesPerSecond) * 102 / 100,
                 qPrintable(QString::number(perSecond)));
        // Even a zero-length input predicts a positive size.
        QVERIFY(predictor.predictedBytes(0, channels) > 0);
    }

    // The file system's limit and the free space, as handed over by the platform.
    void refusal_data()
    {
        QTest::addColumn<qint64>("predicted");
        QTest::addColumn<OutputVolume::Kind>("kind");
        QTest::addColumn<qint64>("free");    // -1: not known
        QTest::addColumn<QString>("reason"); // a part of it; empty: it fits

        // The limit itself is the boundary: a file of exactly FatFileSizeLimit bytes fits and one
        // byte more is refused.
        const qint64 limit = OutputVolume::FatFileSizeLimit;
        const qint64 plenty = qint64(1) << 40;
        // These are fragments of the refusal text; a row passes when the refusal contains its
        // fragment.
        const QString fat = u"FAT32 の 4 GB 上限を超えます"_s;
        const QString full = u"保存先の空き容量が足りません"_s;
        QTest::newRow("FAT, the largest file") << limit << OutputVolume::Kind::Fat << plenty << QString();
        QTest::newRow("FAT, one byte more") << limit + 1 << OutputVolume::Kind::Fat << plenty << fat;
        // With the free space unknown, FAT's limit still refuses 14 GB.
        QTest::newRow("FAT, ten hours")
            << qint64(14) * 1000 * 1000 * 1000 << OutputVolume::Kind::Fat << qint64(-1) << fat;
        QTest::newRow("exFAT has no such limit")
            << limit * 3 << OutputVolume::Kind::ExFat << plenty << QString();
        QTest::newRow("ordinary disk has no such limit")
            << limit * 3 << OutputVolume::Kind::Ordinary << plenty << QString();
        QTest::newRow("other Windows names, no known limit")
            << limit * 3 << OutputVolume::Kind::WindowsNames << plenty << QString();
        // Exactly the free space fits; one byte more is refused.
        QTest::newRow("exactly the free space")
            << qint64(5000000) << OutputVolume::Kind::Ordinary << qint64(5000000) << QString();
        QTest::newRow("more than the free space")
            << qint64(5000001) << OutputVolume::Kind::Ordinary << qint64(5000000) << full;
        // Zero free space refuses even one byte, on any kind of volume.
        QTest::newRow("no free space at all") << qint64(1) << OutputVolume::Kind::ExFat << qint64(0) << full;
        // An unknown free space (-1) skips the space check, so on an ordinary disk the size is
        // accepted.
        QTest::newRow("free space unknown")
            << limit << OutputVolume::Kind::Ordinary << qint64(-1) << QString();
        // When both checks fail, the file system's limit is the one reported.
        QTest::newRow("over both: the file system's limit is named")
            << limit + 1 << OutputVolume::Kind::Fat << qint64(1000) << fat;
    }
    void refusal()
    {
        QFETCH(qint64, predicted);
        QFETCH(OutputVolume::Kind, kind);
        QFETCH(qint64, free);
        QFETCH(QString, reason);
        // Only the volume's kind is set; the free space is passed separately.
        OutputVolume volume;
        volume.kind = kind;
        const QString refused = SizePredictor::refusal(predicted, volume, free);
        // An empty reason means no refusal at all: the result must be the empty string, not merely
        // lack a fragment.
        if (reason.isEmpty())
            QCOMPARE(refused, QString());
        else
            QVERIFY2(refused.contains(reason), qPrintable(refused));
    }

    void formatBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Units are steps of 1000 and the figure is cut, not rounded. 999999 bytes shows as 999 KB
        // rather than 1000 KB or 1.0 MB.
        QTest::newRow("KB, rounded down") << qint64(999999) << u"999 KB"_s;
        // From MB up one decimal is shown: 12345678 bytes is 12.3 MB and 4294967295 is 4.3 GB.
        QTest::newRow("MB") << qint64(12345678) << u"12.3 MB"_s;
        QTest::newRow("GB") << qint64(4294967295) << u"4.3 GB"_s;
        QTest::newRow("negative is nothing") << qint64(-5) << u"0 KB"_s;
    }
    void formatBytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SizePredictor::formatBytes(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestSizePrediction)
#include "tst_size_prediction.moc"

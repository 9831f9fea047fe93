/*
 * Tests the batch converter's MJPEG AVI output against sources that ffmpeg makes at test time
 * inside a fresh temporary folder. Each test builds a source with makeSource, runs BatchDriver
 * through convert or convertOne, which wait for batchFinished and keep its BatchSummary, then
 * reads the written AVI with readAvi's own RIFF walk instead of through ffmpeg. Frames are decoded
 * with Qt's JPEG reader and checked for colour, chroma subsampling, picture placement and
 * interlacing. The sound chunks are read as 16-bit PCM and checked for channels, rate and timing
 * against the picture. init and cleanup give each test function its own folder, platform and
 * driver, and the last test also hands the output to GStreamer when it is installed.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "core/batch/batch_driver.h"
#include "core/batch/batch_summary.h"
#include "platform/local_batch_platform.h"
#include "support/tool_run.h"

using namespace Qt::StringLiterals;

// What the outputs hold, read without the encoder: the AVI's own chunks and index, each frame
// decoded by Qt's JPEG reader, the sound as the PCM it is. Sources are made at test time.

namespace {

// In milliseconds, as QTest::qWaitFor takes it, so a conversion may run up to five minutes before
// convert gives up.
constexpr int Patience = 300000; // only a bound on waiting, never a measurement

// Makes a source with the encoder: arguments before the file name, then the file.
bool makeSource(const QStringList &arguments, const QString &path)
{
    // -nostdin keeps ffmpeg from reading the test's input, -v error keeps its log to errors, and
    // -y overwrites an existing file; the result is whatever runTool reports for the run.
    return runTool(u"ffmpeg"_s,
                   QStringList{u"-nostdin"_s, u"-v"_s, u"error"_s, u"-y"_s} + arguments + QStringList{path});
}

// An unreadable file gives an empty array, which readAvi then rejects as too short to be an AVI.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four little-endian bytes at offset at, as RIFF sizes and AVI header fields are stored; the
// caller keeps at + 4 within the array.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The chunks of an AVI file that a player reads.
struct Avi
{
    bool valid = false;
    QList<QByteArray> frames; // the video chunks of "movi", in order
    QByteArray sound;         // the audio chunks of "movi", joined
    QByteArray soundFormat;   // the audio stream's "strf"
    // Counted from the idx1 entries whose chunk id ends in "dc" or "db", so it can be compared
    // with frames.size().
    int videoIndexEntries = 0;
    // Index entries that name a video chunk of size zero, the way a muxer marks a repeated or
    // dropped frame.
    int emptyVideoIndexEntries = 0;

    // The first field of the WAVE format header; 0 when no audio strf was read or it is shorter
    // than the 16-byte plain PCM header.
    quint16 formatTag() const
    {
        return soundFormat.size() >= 16 ? qFromLittleEndian<quint16>(soundFormat.constData()) : 0;
    }
    // The channel count sits right after the 16-bit format tag, at offset 2.
    int channels() const
    {
        return soundFormat.size() >= 16 ? qFromLittleEndian<quint16>(soundFormat.constData() + 2) : 0;
    }
    // The samples per second follow the channel count, at offset 4.
    int sampleRate() const { return soundFormat.size() >= 16 ? int(le32(soundFormat, 4)) : 0; }
};

// Walks the RIFF chunks between from and to, descending into every LIST and RIFF chunk; streamType
// carries the type of the last "strh" across calls so the "strf" after it can be recognised, and
// inMovi tells nested chunks that they lie inside the "movi" list.
void walk(const QByteArray &data, qsizetype from, qsizetype to, Avi &avi, QByteArray &streamType, bool inMovi)
{
    qsizetype at = from;
    // Each chunk needs at least eight header bytes: a four-character id and a 32-bit size.
    while (at + 8 <= to) {
        const QByteArray id = data.mid(at, 4);
        const qsizetype size = le32(data, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims to run past the end of the file stops the walk; what was read before
        // it is kept.
        if (body + size > data.size())
            return;
        if (id == "LIST" || id == "RIFF") {
            // A list's body starts with its four-character type, so the children begin four bytes
            // in; once a list is "movi", everything below it counts as stream data.
            walk(data, body + 4, body + size, avi, streamType, inMovi || data.mid(body, 4) == "movi");
        } else if (id == "strh") {
            // The first four bytes of a stream header are its type ("vids", "auds", ...), and a
            // stream's "strf" follows its "strh", so the type seen last decides whose format this
            // is.
            streamType = data.mid(body, 4);
        } else if (id == "strf" && streamType == "auds") {
            avi.soundFormat = data.mid(body, size);
        } else if (id == "idx1") {
            // Each idx1 entry is 16 bytes: chunk id, flags, offset and size; a trailing part
            // shorter than 16 bytes is ignored.
            for (qsizetype entry = body; entry + 16 <= body + size; entry += 16) {
                // Characters 2 and 3 of an id like "00dc" give the kind of chunk, whatever the
                // stream number in front.
                const QByteArray kind = data.mid(entry + 2, 2);
                if (kind == "dc" || kind == "db") {
                    ++avi.videoIndexEntries;
                    // The entry's size field is at offset 12 within it.
                    if (le32(data, entry + 12) == 0)
                        ++avi.emptyVideoIndexEntries;
                }
            }
        } else if (inMovi && (id.endsWith("dc") || id.endsWith("db"))) {
            avi.frames.append(data.mid(body, size));
        } else if (inMovi && id.endsWith("wb")) {
            avi.sound += data.mid(body, size);
        }
        // Chunk bodies are padded to an even length: a 5-byte chunk at 100 has its body at 108 and
        // the next chunk at 108 + 5 + 1 = 114.
        at = body + size + (size & 1);
    }
}

Avi readAvi(const QString &path)
{
    Avi avi;
    const QByteArray data = readAll(path);
    // Checks the "RIFF" id and the "AVI " form type; anything else gives an Avi with valid still
    // false.
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "AVI ")
        return avi;
    QByteArray streamType;
    // Starts after the 12-byte RIFF header (id, size, form type) and walks to the end of the data,
    // not to the size the header states.
    walk(data, 12, data.size(), avi, streamType, false);
    avi.valid = true;
    return avi;
}

// The sampling factors (horizontal, vertical) of a JPEG frame's components, from its
// start-of-frame marker: "22 11 11" is the 4:2:0 that hardware decoders take.
QString samplingFactors(const QByteArray &jpeg)
{
    // Starts past the two-byte start-of-image marker and steps from segment to segment; a byte
    // other than 0xFF where a marker should be ends the search with an empty result.
    for (qsizetype at = 2; at + 4 < jpeg.size();) {
        if (quint8(jpeg.at(at)) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg.at(at + 1));
        // The segment length is big-endian and counts its own two bytes but not the marker, which
        // is why the step below adds 2.
        const int length = (quint8(jpeg.at(at + 2)) << 8) | quint8(jpeg.at(at + 3));
        // SOF0 to SOF3 are the baseline, extended, progressive and lossless frame headers; 0xC4
        // (Huffman tables) falls outside this range and is skipped.
        if (marker >= 0xC0 && marker <= 0xC3) {
            // In the frame header, precision, height and width take bytes 4 to 8, so byte 9 is the
            // component count and each component then has three bytes: id, sampling factors,
            // table.
            const int components = quint8(jpeg.at(at + 9));
            QStringList factors;
            for (int i = 0; i < components; ++i)
                factors.append(QString::number(quint8(jpeg.at(at + 11 + 3 * i)), 16));
            return factors.join(u' ');
        }
        at += 2 + length;
    }
    return {};
}

// "4:2:0", "4:2:2" or "4:4:4" from the sampling factors, however the encoder spells them (it
// writes 4:2:2 as "22 12 12").
QString chromaLayout(const QString &factors)
{
    const QStringList parts = factors.split(u' ');
    // Anything other than three components, including an empty string, is returned as it came, so
    // a failed comparison shows the raw factors.
    if (parts.size() != 3)
        return factors;
    // Luma factors divided by chroma factors: "22 11 11" gives h 2, v 2 (4:2:0), "22 12 12" gives
    // h 2, v 1 (4:2:2), "11 11 11" gives 1 and 1 (4:4:4).
    const int h = parts.at(0).at(0).digitValue() / parts.at(1).at(0).digitValue();
    const int v = parts.at(0).at(1).digitValue() / parts.at(1).at(1).digitValue();
    return h == 2 && v == 2   ? u"4:2:0"_s
           : h == 2 && v == 1 ? u"4:2:2"_s
           : h == 1 && v == 1 ? u"4:4:4"_s
                              : factors;
}

QImage decode(const QByteArray &jpeg)
{
    // RGB888 so that pixel() returns the decoded colour directly for the colour and luma checks.
    return QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB888);
}

// The mean of a square of pixels around (x, y).
QColor meanAround(const QImage &image, int x, int y, int half = 4)
{
    // With half 4 the square is 9 by 9, 81 pixels; the integer mean truncates.
    int r = 0, g = 0, b = 0, n = 0;
    for (int j = y - half; j <= y + half; ++j) {
        for (int i = x - half; i <= x + half; ++i) {
            const QRgb pixel = image.pixel(i, j);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    }
    return QColor(r / n, g / n, b / n);
}

int meanLuma(const QImage &image)
{
    qint64 sum = 0;
    // Samples every fourth pixel in both directions; for 160x120 that is 40 by 30, 1200 samples.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            sum += qGray(image.pixel(x, y));
    }
    return int(sum / ((image.height() / 4) * (image.width() / 4)));
}

// The first 16-bit sample frame with a channel louder than threshold; -1 when none.
qsizetype firstLoudSample(const QByteArray &pcm, int channels, int threshold = 8192)
{
    // The PCM is read as interleaved little-endian 16-bit samples; a trailing odd byte is dropped
    // by the division below.
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        if (std::abs(int(qFromLittleEndian(samples[i]))) > threshold)
            return i / channels;
    }
    return -1;
}

// Colour bars 0,191,0 / 191,0,0 / 0,0,191 / 191,191,191 side by side, each a quarter wide.
QString bars(int width, int height)
{
    // Each bar is a quarter of the width: 1280 gives four bars of 320, 720 gives four of 180.
    const int w = width / 4;
    return u"color=c=0x00BF00:s=%1x%2:d=0.2[g];color=c=0xBF0000:s=%1x%2:d=0.2[r];"
           "color=c=0x0000BF:s=%1x%2:d=0.2[b];color=c=0xBFBFBF:s=%1x%2:d=0.2[w];"
           "[g][r][b][w]hstack=4,format=rgb24"_s.arg(w)
               .arg(height);
}

// The 3x3 display matrix of an MP4's first track turned by 90 degrees, as phones record upright
// video: the encoder turns such a picture before filtering.
bool turnQuarter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    // The atom starts four bytes before its type, where its size is; a missing "tkhd" gives -1 -
    // 4, which is below zero.
    const qsizetype atom = data.indexOf("tkhd") - 4;
    // Version 1 track headers hold 64-bit times, which would move the matrix away from offset 48.
    if (atom < 0 || data.at(atom + 8) != 0) // version 0 only
        return false;
    // Stored in the MP4 order a, b, u, c, d, v, x, y, w: 0x10000 is one in 16.16 fixed point and
    // the last entry is one in 2.30.
    const qint32 matrix[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; ++i)
        qToBigEndian(matrix[i], data.data() + atom + 48 + 4 * i);
    // The file is rewritten in place from the start; the length does not change, so nothing is
    // left over at the end.
    file.seek(0);
    return file.write(data) == data.size();
}

} // namespace

class TestDeviceStreams : public QObject
{
    Q_OBJECT

private:
    // Owned here and replaced for every test function by init; the platform and the driver are
    // both given its path.
    QTemporaryDir *m_work = nullptr;
    LocalBatchPlatform *m_platform = nullptr;
    // Built on the platform by reference, which is why cleanup deletes it before the platform.
    BatchDriver *m_driver = nullptr;
    // The summary of the last finished batch, written by convert's connection and reset by init.
    BatchSummary m_summary;

    QString source(const QString &name) const { return m_work->filePath(u"in/"_s + name); }
    QString output(const QString &name) const { return m_work->filePath(u"out/"_s + name); }

    // In these tests frame size position 0 gives 640x480 frames and position 1 gives 720x480, as
    // blackBars checks; the codec is always MJPEG.
    static EncodeSettings settings(int frameSize = 0, int frameRate = 30,
                                   PictureFit fit = PictureFit::Stretch)
    {
        EncodeSettings settings;
        settings.frameSize = ChoicePosition::frameSizeAt(frameSize);
        settings.videoCodec = u"MJPEG"_s;
        settings.frameRate = frameRate;
        settings.fit = fit;
        return settings;
    }

    bool convert(const QStringList &inputs, EncodeSettings settings)
    {
        // Every conversion writes into the test folder's "out", where output() looks for the
        // results.
        settings.outputFolder = m_work->filePath(u"out"_s);
        bool done = false;
        const auto connection =
            connect(m_driver, &BatchDriver::batchFinished, this, [&](const BatchSummary &summary) {
                m_summary = summary;
                done = true;
            });
        const bool started = m_driver->start(inputs, settings);
        // No wait when start refuses the batch; otherwise the event loop runs until batchFinished
        // arrives or Patience runs out.
        const bool ended = started && QTest::qWaitFor([&] { return done; }, Patience);
        // Disconnected on every path, so a later batchFinished cannot touch the finished frame's
        // done.
        disconnect(connection);
        return ended;
    }

    bool convertOne(const QString &input, const EncodeSettings &settings)
    {
        if (!convert({input}, settings))
            return false;
        // Prints the driver's own end message, so a failed conversion shows its reason in the test
        // log.
        if (m_summary.converted != 1)
            qWarning().noquote() << BatchReport::endMessage(m_summary);
        return m_summary.converted == 1;
    }

private slots:
    void initTestCase()
    {
        // Every test makes its sources with ffmpeg, so without it on the PATH the whole test case
        // is skipped.
        if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
            QSKIP("ffmpeg is needed");
    }

    void init()
    {
        m_work = new QTemporaryDir;
        // Only the "in" folder is made here; the test later reads results from "out" under the
        // same folder.
        QVERIFY(QDir().mkpath(m_work->filePath(u"in"_s)));
        m_platform = new LocalBatchPlatform(m_work->path());
        m_driver = new BatchDriver(*m_platform, m_work->path());
        m_driver->setThumbnails(false);
        // Cleared so that a test never sees the summary of the test before it.
        m_summary = {};
    }
    void cleanup()
    {
        // Driver first, then the platform it was given, then the folder they both used.
        delete m_driver;
        delete m_platform;
        delete m_work;
    }

    // Every bar decodes as a JPEG decoder shows it (BT.601, full range) within a few levels of
    // the colour it was made from, whatever matrix and range the source was written in.
    void trueColours_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("matrix"); // of the source's YCbCr
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("tags");

        const QStringList bt709{u"-colorspace"_s, u"bt709"_s,      u"-color_primaries"_s,
                                u"bt709"_s,       u"-color_trc"_s, u"bt709"_s};
        QTest::newRow("BT.709 HD") << u"1280x720"_s << u"bt709"_s << u"tv"_s
                                   << bt709 + QStringList{u"-color_range"_s, u"tv"_s};
        QTest::newRow("BT.709 HD, full range")
            << u"1280x720"_s << u"bt709"_s << u"pc"_s << bt709 + QStringList{u"-color_range"_s, u"pc"_s};
        // No tag at a high-definition size: BT.709, as players take it.
        QTest::newRow("BT.709 HD, untagged") << u"1280x720"_s << u"bt709"_s << u"tv"_s << QStringList();
        QTest::newRow("BT.601 SD") << u"640x480"_s << u"bt601"_s << u"tv"_s
                                   << QStringList{u"-colorspace"_s, u"smpte170m"_s, u"-color_range"_s,
                                                  u"tv"_s};
        QTest::newRow("BT.601 SD, untagged") << u"720x576"_s << u"bt601"_s << u"tv"_s << QStringList();
        QTest::newRow("BT.2020") << u"1280x720"_s << u"bt2020"_s << u"tv"_s
                                 << QStringList{u"-colorspace"_s,  u"bt2020nc"_s,   u"-color_primaries"_s,
                                                u"bt2020"_s,       u"-color_trc"_s, u"bt709"_s,
                                                u"-color_range"_s, u"tv"_s};
    }
    void trueColours()
    {
        QFETCH(QString, size);
        QFETCH(QString, matrix);
        QFETCH(QString, range);
        QFETCH(QStringList, tags);
        // "1280x720" splits at the x into width 1280 and height 720.
        const int width = size.section(u'x', 0, 0).toInt();
        const int height = size.section(u'x', 1, 1).toInt();
        const QString in = source(u"bars.mkv"_s);
        // Full range needs the yuvj420p pixel format; limited range uses yuv420p.
        const QString format = range == u"pc"_s ? u"yuvj420p"_s : u"yuv420p"_s;
        QVERIFY(makeSource(
            QStringList{u"-filter_complex"_s,
                        bars(width, height) +
                            u",scale=out_color_matrix=%1:out_range=%2,format=%3"_s.arg(matrix, range, format),
                        u"-c:v"_s, u"libx264"_s, u"-qp"_s, u"0"_s} +
                tags,
            in));
        // Default settings give 640x480, so every source is scaled and the four bars land 160
        // pixels wide.
        QVERIFY(convertOne(in, settings()));

        const Avi avi = readAvi(output(u"bars.avi"_s));
        QVERIFY(avi.valid && !avi.frames.isEmpty());
        const QImage frame = decode(avi.frames.constFirst());
        QCOMPARE(frame.size(), QSize(640, 480));
        const QColor truth[] = {QColor(0, 191, 0), QColor(191, 0, 0), QColor(0, 0, 191),
                                QColor(191, 191, 191)};
        for (int bar = 0; bar < 4; ++bar) {
            // Bar centres are at x = 80, 240, 400 and 560, half way down, away from the edges
            // where colours blend.
            const QColor seen = meanAround(frame, 80 + 160 * bar, 240);
            const int error = std::max({std::abs(seen.red() - truth[bar].red()),
                                        std::abs(seen.green() - truth[bar].green()),
                                        std::abs(seen.blue() - truth[bar].blue())});
            // Five levels per channel allows for scaling and JPEG rounding but not for a wrong
            // matrix or range.
            QVERIFY2(error <= 5,
                     qPrintable(
                         u"bar %1: %2,%3,%4"_s.arg(bar).arg(seen.red()).arg(seen.green()).arg(seen.blue())));
        }
    }

    // Two channels at most, in the plain PCM header every device reads; mono stays mono.
    void soundChannels_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("channels");
        QTest::newRow("5.1") << u"5.1"_s << 2;
        QTest::newRow("quad") << u"quad"_s << 2;
        QTest::newRow("stereo") << u"stereo"_s << 2;
        QTest::newRow("mono") << u"mono"_s << 1;
    }
    void soundChannels()
    {
        QFETCH(QString, layout);
        QFETCH(int, channels);
        const QString in = source(u"sound.mkv"_s);
        QVERIFY(
            makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=160x120:rate=10:duration=0.5"_s, u"-f"_s,
                        u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.5"_s, u"-filter_complex"_s,
                        u"[1:a]aformat=channel_layouts=%1[a]"_s.arg(layout), u"-map"_s, u"0:v"_s, u"-map"_s,
                        u"[a]"_s, u"-c:v"_s, u"mpeg4"_s, u"-c:a"_s, u"pcm_s16le"_s},
                       in));
        QVERIFY(convertOne(in, settings()));
        const Avi avi = readAvi(output(u"sound.avi"_s));
        QVERIFY(avi.valid);
        // A 16-byte strf with tag 1 is the plain PCM header; an extensible header would be longer
        // and carry a different tag.
        QCOMPARE(avi.formatTag(), quint16(1)); // WAVE_FORMAT_PCM, not WAVE_FORMAT_EXTENSIBLE
        QCOMPARE(avi.soundFormat.size(), 16);
        QCOMPARE(avi.channels(), channels);
        // The output rate is always checked as 48000, whatever the source's rate.
        QCOMPARE(avi.sampleRate(), 48000);
        // The sine is there, not silence.
        QVERIFY(firstLoudSample(avi.sound, channels, 500) >= 0);
    }

    // Every frame 4:2:0, whatever the source's chroma.
    void chromaFourTwoZero_data()
    {
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<QString>("layout");
        QTest::newRow("camera MJPEG 4:2:2") << u"yuvj422p"_s << u"4:2:2"_s;
        QTest::newRow("4:4:4") << u"yuvj444p"_s << u"4:4:4"_s;
        QTest::newRow("4:2:0") << u"yuvj420p"_s << u"4:2:0"_s;
    }
    void chromaFourTwoZero()
    {
        QFETCH(QString, pixelFormat);
        QFETCH(QString, layout);
        const QString in = source(u"chroma.avi"_s);
        QVERIFY(makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=320x240:rate=10:duration=0.3"_s,
                            u"-c:v"_s, u"mjpeg"_s, u"-pix_fmt"_s, pixelFormat},
                           in));
        // Checks first that the source really has the chroma layout the row names, with the same
        // parser used on the output.
        QCOMPARE(chromaLayout(samplingFactors(readAvi(in).frames.value(0))), layout);
        QVERIFY(convertOne(in, settings()));
        const Avi avi = readAvi(output(u"chroma.avi"_s));
        QVERIFY(avi.valid && !avi.frames.isEmpty());
        for (const QByteArray &frame : avi.frames)
            QCOMPARE(samplingFactors(frame), u"22 11 11"_s);
    }

    // A real frame in every slot, and a flash in the picture within half a frame of the beep
    // that starts with it, at each rate the presets use.
    void framesAndSync_data()
    {
        QTest::addColumn<int>("sourceRate");
        QTest::addColumn<int>("frameRate");
        QTest::newRow("25 to 30") << 25 << 30;
        QTest::newRow("30 to 24") << 30 << 24;
        QTest::newRow("25 to 15") << 25 << 15;
        QTest::newRow("30 to 10") << 30 << 10;
        QTest::newRow("25 to 10") << 25 << 10;
    }
    void framesAndSync()
    {
        QFETCH(int, sourceRate);
        QFETCH(int, frameRate);
        const QString in = source(u"flash.mov"_s);
        // Two seconds of black that turns white at one second, and a sound that is silent until
        // one second and then a full-scale 1 kHz tone.
        QVERIFY(makeSource(
            {u"-f"_s, u"lavfi"_s, u"-i"_s,
             u"color=c=black:s=160x120:r=%1:d=2,drawbox=c=white:t=fill:enable='gte(t,1)'"_s.arg(sourceRate),
             u"-f"_s, u"lavfi"_s, u"-i"_s, u"aevalsrc='if(gte(t,1),sin(2*PI*1000*t),0)':s=48000:d=2"_s,
             u"-c:v"_s, u"mpeg4"_s, u"-q:v"_s, u"2"_s, u"-c:a"_s, u"pcm_s16le"_s},
            in));
        QVERIFY(convertOne(in, settings(0, frameRate)));
        const Avi avi = readAvi(output(u"flash.avi"_s));
        QVERIFY(avi.valid);
        // The index must list each video chunk in "movi", none of them empty, so no slot is a
        // dropped or repeated frame.
        QCOMPARE(avi.videoIndexEntries, avi.frames.size());
        QCOMPARE(avi.emptyVideoIndexEntries, 0);
        QCOMPARE(std::count_if(avi.frames.cbegin(), avi.frames.cend(),
                               [](const QByteArray &f) { return f.isEmpty(); }),
                 0);
        // Two seconds at the output rate, one frame either way: at 24 that is 47 to 49 frames.
        QVERIFY2(std::abs(avi.frames.size() - 2 * frameRate) <= 1,
                 qPrintable(QString::number(avi.frames.size())));

        qsizetype flash = -1;
        for (qsizetype i = 0; i < avi.frames.size() && flash < 0; ++i) {
            // A mean luma over 128 marks the first white frame.
            if (meanLuma(decode(avi.frames.at(i))) > 128)
                flash = i;
        }
        // The flash must not be the first frame, which would leave nothing to measure the delay
        // against.
        QVERIFY(flash > 0);
        const qsizetype beep = firstLoudSample(avi.sound, avi.channels());
        QVERIFY(beep > 0);
        const double picture = double(flash) / frameRate;
        const double sound = double(beep) / avi.sampleRate();
        // At 24 fps the flash at frame 24 is at 1.0 s, the beep at sample 48000 of 48000 Hz also
        // at 1.0 s, and they may differ by at most 0.5 / 24, about 0.021 s.
        QVERIFY2(std::abs(picture - sound) <= 0.5 / frameRate,
                 qPrintable(u"picture %1 s, sound %2 s"_s.arg(picture).arg(sound)));
    }

    // A source whose frames are flagged interlaced is deinterlaced, one picture per frame: the
    // edges of a bar that moves between the two fields of a frame stay sharp instead of
    // combing into grey bands. The same frames stored as progressive are left as they are.
    void interlacedSources_data()
    {
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("flagged interlaced") << true;
        QTest::newRow("progressive") << false;
    }
    void interlacedSources()
    {
        QFETCH(bool, interlaced);
        const QString in = source(u"fields.mpg"_s);
        // A white bar crossing black at 50 pictures a second, woven into 25 frames of two fields.
        QStringList arguments{
            u"-f"_s,
            u"lavfi"_s,
            u"-i"_s,
            u"color=c=black:s=720x576:r=50:d=0.4[b];color=c=white:s=64x576:r=50:d=0.4[w];"
            "[b][w]overlay=x='mod(t*800,640)':y=0,tinterlace=mode=interleave_top,setfield=tff"_s,
            u"-c:v"_s,
            u"mpeg2video"_s,
            u"-q:v"_s,
            u"2"_s};
        if (interlaced)
            arguments += {u"-flags"_s, u"+ilme+ildct"_s, u"-top"_s, u"1"_s};
        QVERIFY(makeSource(arguments, in));
        QVERIFY(convertOne(in, settings(0, 25)));
        const Avi avi = readAvi(output(u"fields.avi"_s));
        QVERIFY(avi.valid && avi.frames.size() > 4);
        // Every third frame from the second, so frames with the bar in various places are checked.
        for (qsizetype i = 1; i < avi.frames.size(); i += 3) {
            // Grey pixels per row: the bar's two edges give a few; combing gives a band at each.
            const QImage frame = decode(avi.frames.at(i));
            int grey = 0;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    const int luma = qGray(frame.pixel(x, y));
                    // Luma strictly between 60 and 195 counts as grey: neither the black ground
                    // nor the white bar.
                    grey += luma > 60 && luma < 195;
                }
            }
            const double perRow = double(grey) / frame.height();
            // Fewer than 6 grey pixels per row means sharp edges; more than 15 means the combing
            // was kept, as it should be for progressive input.
            QVERIFY2(interlaced ? perRow < 6 : perRow > 15, qPrintable(u"frame %1: %2"_s.arg(i).arg(perRow)));
        }
    }

    // An input without a picture fails with its reason and leaves nothing behind; the next
    // input of the batch converts.
    void inputsWithoutPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cover");
        QTest::newRow("audio only") << u"song.wav"_s << false;
        QTest::newRow("song with cover art") << u"song.mp3"_s << true;
    }
    void inputsWithoutPicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, cover);
        const QString in = source(name);
        QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=0.5"_s};
        if (cover) {
            const QString picture = source(u"cover.png"_s);
            QVERIFY(makeSource(
                {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=red:s=64x64"_s, u"-frames:v"_s, u"1"_s}, picture));
            // The cover is copied into the song as a video stream marked as attached picture, so
            // the input has a picture stream that is not video.
            arguments += {u"-i"_s,   picture,   u"-map"_s,           u"0"_s,           u"-map"_s, u"1"_s,
                          u"-c:v"_s, u"copy"_s, u"-disposition:v"_s, u"attached_pic"_s};
        }
        QVERIFY(makeSource(arguments, in));
        const QString clip = source(u"clip.mp4"_s);
        QVERIFY(
            makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=160x120:rate=10:duration=0.3"_s}, clip));

        // The input without a picture comes first, so the batch must carry on to the clip after it
        // fails.
        QVERIFY(convert({in, clip}, settings()));
        QCOMPARE(m_summary.converted, 1);
        QCOMPARE(m_summary.failures.size(), 1);
        QCOMPARE(m_summary.failures.constFirst().inputPath, in);
        // The reason is the driver's fixed text, which starts with the Japanese wording checked
        // next.
        QCOMPARE(m_summary.failures.constFirst().reason, BatchReport::missingPictureReason());
        QVERIFY(m_summary.failures.constFirst().reason.startsWith(u"映像がありません"_s));
        QVERIFY(!m_summary.allConverted());
        QVERIFY(BatchReport::endMessage(m_summary).contains(name + u": 映像がありません"_s));
        // Hidden files are listed too, so nothing from the failed input may be left in "out"; only
        // the clip's output is there.
        QCOMPARE(QDir(m_work->filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"clip.avi"_s});
    }

    // Black bars where the frame is wider or taller than the picture's display shape; the
    // picture itself fills the rest.
    void blackBars_data()
    {
        QTest::addColumn<QString>("make"); // the white source picture
        QTest::addColumn<QString>("sar");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<QRect>("picture");
        // 16:9 in 640 wide is 360 high, leaving 60 black rows above and below.
        QTest::newRow("16:9 in 640x480") << u"320x180"_s << u"1"_s << false << 0 << QRect(0, 60, 640, 360);
        QTest::newRow("16:9 in 720x480 16:9")
            << u"320x180"_s << u"1"_s << false << 1 << QRect(0, 0, 720, 480);
        // A 720x480 frame shown at 16:9 holds 4:3 in three quarters of its width, 540 pixels, with
        // 90 black on each side.
        QTest::newRow("4:3 in 720x480 16:9")
            << u"320x240"_s << u"1"_s << false << 1 << QRect(90, 0, 540, 480);
        // 720 pixels at sample aspect 64/45 display 1024 wide, so 1024x576, the same 16:9 as the
        // first row.
        QTest::newRow("anamorphic 16:9 in 640x480")
            << u"720x576"_s << u"64/45"_s << false << 0 << QRect(0, 60, 640, 360);
        // Turned, 320x180 becomes 180x320; at 480 high it is 270 wide, centred at (640 - 270) / 2
        // = 185.
        QTest::newRow("upright phone video in 640x480")
            << u"320x180"_s << u"1"_s << true << 0 << QRect(185, 0, 270, 480);
    }
    void blackBars()
    {
        QFETCH(QString, make);
        QFETCH(QString, sar);
        QFETCH(bool, turned);
        QFETCH(int, frameSize);
        QFETCH(QRect, picture);
        const QString in = source(u"shape.mp4"_s);
        QVERIFY(makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s,
                            u"color=c=white:s=%1:r=10:d=0.3,setsar=%2"_s.arg(make, sar), u"-c:v"_s,
                            u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s},
                           in));
        if (turned)
            QVERIFY(turnQuarter(in));
        QVERIFY(convertOne(in, settings(frameSize, 10, PictureFit::Pad)));
        const Avi avi = readAvi(output(u"shape.avi"_s));
        QVERIFY(avi.valid && !avi.frames.isEmpty());
        const QImage frame = decode(avi.frames.constFirst());
        QCOMPARE(frame.size(), frameSize == 1 ? QSize(720, 480) : QSize(640, 480));
        // White inside the picture, black outside it; a pixel or two of blur at the edges.
        for (int y = 0; y < frame.height(); y += 3) {
            for (int x = 0; x < frame.width(); x += 3) {
                // Three pixels in from the picture's edge must be white and three pixels out must
                // be black; the band between is left unchecked for blur.
                const QRect inner = picture.adjusted(3, 3, -3, -3);
                const QRect outer = picture.adjusted(-3, -3, 3, 3);
                const int luma = qGray(frame.pixel(x, y));
                if (inner.contains(x, y))
                    QVERIFY2(luma > 235, qPrintable(u"%1,%2: %3"_s.arg(x).arg(y).arg(luma)));
                else if (!outer.contains(x, y))
                    QVERIFY2(luma < 20, qPrintable(u"%1,%2: %3"_s.arg(x).arg(y).arg(luma)));
            }
        }
    }

    // The stretch stays the default: the whole frame is picture.
    void stretchFillsTheFrame()
    {
        const QString in = source(u"wide.mp4"_s);
        QVERIFY(makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=white:s=320x180:r=10:d=0.3"_s}, in));
        QVERIFY(convertOne(in, settings()));
        const QImage frame = decode(readAvi(output(u"wide.avi"_s)).frames.value(0));
        QCOMPARE(frame.size(), QSize(640, 480));
        // A 16:9 source stretched to 640x480 leaves no black bars, so all four corners, five
        // pixels in, are white.
        for (const QPoint &corner : {QPoint(5, 5), QPoint(634, 5), QPoint(5, 474), QPoint(634, 474)})
            QVERIFY(qGray(frame.pixel(corner)) > 235);
    }

    // A player that is not built on the encoder reads the whole output: GStreamer's AVI
    // demuxer and its libjpeg decoder give every frame and all the sound.
    void anotherPlayerReadsTheOutput()
    {
        const QString launch = QStandardPaths::findExecutable(u"gst-launch-1.0"_s);
        if (launch.isEmpty())
            QSKIP("gst-launch-1.0 is missing (gstreamer1.0-tools)");
        const QString in = source(u"clip.mkv"_s);
        QVERIFY(makeSource({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=320x240:rate=25:duration=1"_s,
                            u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=1"_s, u"-filter_complex"_s,
                            u"[1:a]aformat=channel_layouts=5.1[a]"_s, u"-map"_s, u"0:v"_s, u"-map"_s,
                            u"[a]"_s, u"-c:v"_s, u"mpeg4"_s, u"-c:a"_s, u"pcm_s16le"_s},
                           in));
        QVERIFY(convertOne(in, settings(0, 30)));
        const QString out = output(u"clip.avi"_s);
        const Avi avi = readAvi(out);
        QVERIFY(avi.valid);

        // GStreamer keeps its plug-in registry where it is told: here, inside the test's folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // GST_REGISTRY and XDG_CACHE_HOME point into the temporary folder, so the run leaves
        // nothing behind outside it.
        environment.insert(u"GST_REGISTRY"_s, m_work->filePath(u"gst-registry.bin"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, m_work->filePath(u"cache"_s));
        const QString pictures = m_work->filePath(u"pictures.raw"_s);
        const QString sound = m_work->filePath(u"sound.raw"_s);
        const QString pipeline =
            u"filesrc location=\"%1\" ! avidemux name=d "
            "d.video_0 ! queue ! jpegdec ! videoconvert ! video/x-raw,format=GRAY8 ! filesink "
            "location=\"%2\" "
            "d.audio_0 ! queue ! audioconvert ! audio/x-raw,format=S16LE,channels=2 ! filesink location=\"%3\""_s
                .arg(out, pictures, sound);
        // splitCommand keeps the quoted paths as single arguments for gst-launch.
        QVERIFY(
            runTool(launch, QStringList{u"-q"_s} + QProcess::splitCommand(pipeline), nullptr, environment));
        // A 640x480 gray frame is 307200 bytes, so each frame chunk must have decoded.
        QCOMPARE(QFileInfo(pictures).size(), qint64(avi.frames.size()) * 640 * 480);
        // The output is stereo 16-bit already, so converting it should neither add nor drop a byte
        // of sound.
        QCOMPARE(QFileInfo(sound).size(), qint64(avi.sound.size()));
    }
};

// Builds the main function that runs every private slot of TestDeviceStreams; the .moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDeviceStreams)
#include "tst_device_streams.moc"

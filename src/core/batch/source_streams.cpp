#include "core/batch/source_streams.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace SourceStreams {

namespace {

// The encoder's names of colour matrices that say something (av_color_space_name()).
bool isMatrixName(const QString &name)
{
    static const QStringList names{u"gbr"_s,
                                   u"bt709"_s,
                                   u"fcc"_s,
                                   u"bt470bg"_s,
                                   u"smpte170m"_s,
                                   u"smpte240m"_s,
                                   u"ycgco"_s,
                                   u"bt2020nc"_s,
                                   u"bt2020c"_s,
                                   u"smpte2085"_s,
                                   u"chroma-derived-nc"_s,
                                   u"chroma-derived-c"_s,
                                   u"ictcp"_s};
    return names.contains(name);
}

} // namespace

std::optional<QString> inputMatrix(QByteArrayView line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.startsWith(u"Stream #"_s) || !text.contains(u": Video: "_s) ||
        text.contains(u"(attached pic)"_s))
        return std::nullopt;
    const QString own = QString::fromUtf16(OwnMatrix);
    // "yuv420p(tv, bt709, progressive)": the pixel format, then range, matrix (or
    // "matrix/primaries/transfer") and field order, each only when known.
    static const QRegularExpression format(u", ([a-z0-9_]+)(?:\\(([^)]*)\\))?, (\\d+)x(\\d+)"_s);
    const QRegularExpressionMatch match = format.match(text);
    if (!match.hasMatch())
        return own;
    const QString pixelFormat = match.captured(1);
    // RGB and grey pictures have no matrix of their own to mistake.
    if (!pixelFormat.startsWith(u"yuv"_s) && !pixelFormat.startsWith(u"nv"_s))
        return own;
    for (const QString &detail : match.captured(2).split(u", "_s)) {
        const QString matrix = detail.section(u'/', 0, 0);
        if (matrix == u"bt709"_s)
            return QString::fromUtf16(HighDefinitionMatrix);
        if (matrix == u"bt2020nc"_s)
            return QString::fromUtf16(UltraHighDefinitionMatrix);
        if (isMatrixName(matrix))
            return own;
    }
    // Players take untagged pictures larger than standard definition as BT.709.
    const int width = match.captured(3).toInt();
    const int height = match.captured(4).toInt();
    if (width >= 1280 || height > 576)
        return QString::fromUtf16(HighDefinitionMatrix);
    return own;
}

bool isEndOfInputListing(QByteArrayView line)
{
    const QString text = QString::fromUtf8(line);
    return text.startsWith(u"Output #"_s) || text.startsWith(u"Stream mapping:"_s);
}

} // namespace SourceStreams

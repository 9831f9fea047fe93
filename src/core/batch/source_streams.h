#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

/// What the encoder says about an input's picture in its stream listing, for the decisions the
/// video filter cannot make from the frames alone.
namespace SourceStreams {

/// How the conversion takes the source's colour matrix: "auto" for the frames' own through the
/// scaler (BT.601 when they have none), or a matrix named to zimg, which converts BT.709 and
/// BT.2020 at half the scaler's cost but refuses frames without a tag unless it is named:
/// "bt709" for BT.709 frames and for high-definition frames without a tag, which players take
/// as BT.709, and "bt2020" for BT.2020 frames.
inline constexpr char16_t OwnMatrix[] = u"auto";
inline constexpr char16_t HighDefinitionMatrix[] = u"bt709";
inline constexpr char16_t UltraHighDefinitionMatrix[] = u"bt2020";

/// Reads one line of the encoder's error output. Returns the input matrix for the conversion
/// when the line is the stream line of the input's first picture ("Stream #0:0: Video: h264,
/// yuv420p(progressive), 1920x1080 ..."), a cover image skipped; nothing for any other line.
std::optional<QString> inputMatrix(QByteArrayView line);

/// True once the listing of the input is over ("Output #0", "Stream mapping:"): later stream
/// lines describe the output.
bool isEndOfInputListing(QByteArrayView line);

} // namespace SourceStreams

// File names as bytes: decoding and encoding again gives the very bytes, and the readable form
// is always text, with the path's separators where they were.
#include <cstdint>

#include "core/text/file_names.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = FileNames::decodeFileName(bytes);
    FUZZ_CHECK(FileNames::encodeFileName(path) == bytes);
    FUZZ_CHECK(FileNames::hasEscapedBytes(path) == !QByteArrayView(bytes).isValidUtf8());

    const QString readable = FileNames::readableFileName(path);
    FUZZ_CHECK(!FileNames::hasEscapedBytes(readable));
    FUZZ_CHECK(QString::fromUtf8(readable.toUtf8()) == readable);
    FUZZ_CHECK(readable.count(u'/') == path.count(u'/'));
    if (!FileNames::hasEscapedBytes(path))
        FUZZ_CHECK(readable == path);
    return 0;
}

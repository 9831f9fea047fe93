// The path rules in both styles: names never hold a separator, and each result is the part of
// the path it claims to be.
#include <cstdint>

#include "core/text/path_rules.h"
#include "fuzz_check.h"

namespace {

// Returns true at the first character that is a separator in the given style. Empty text gives
// false.
bool hasSeparator(const QString &text, PathStyle style)
{
    for (const QChar c : text) {
        if (PathRules::isSeparator(c, style))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzText(data, size);
    // Every property is checked in both styles on the same text, so a backslash counts as a
    // separator in one style and as plain text in the other.
    for (const PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
        const QString name = PathRules::fileName(path, style);
        FUZZ_CHECK(!hasSeparator(name, style));
        FUZZ_CHECK(path.endsWith(name));

        const QString avi = PathRules::withAviExtension(path, style);
        FUZZ_CHECK(avi.endsWith(QStringLiteral(".avi")));
        // Adding the extension a second time changes nothing.
        FUZZ_CHECK(PathRules::withAviExtension(avi, style) == avi);
        const QString aviName = PathRules::fileName(avi, style);
        // Replacing the extension leaves everything before the file name as it was.
        FUZZ_CHECK(path.left(path.size() - name.size()) == avi.left(avi.size() - aviName.size()));

        const QString base = PathRules::completeBaseName(path, style);
        FUZZ_CHECK(name.startsWith(base));

        const QString dir = PathRules::programDir(path, style);
        FUZZ_CHECK(path.startsWith(dir));

        const QString trimmed = PathRules::withoutTrailingSeparators(path, style);
        FUZZ_CHECK(path.startsWith(trimmed));
        // Trimming an already trimmed path changes nothing.
        FUZZ_CHECK(PathRules::withoutTrailingSeparators(trimmed, style) == trimmed);

        const QString joined = PathRules::join(trimmed, name, style);
        FUZZ_CHECK(joined.endsWith(name));
        // Joining the trimmed path with the name gives that name back as the file name, unless the
        // name is empty.
        FUZZ_CHECK(PathRules::fileName(joined, style) == name || name.isEmpty());
    }
    return 0;
}

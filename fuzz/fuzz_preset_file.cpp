// Decoding the bytes of "profile.txt" and splitting them into lines.
#include <cstdint>

#include "core/text/text_rules.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = TextRules::decodeText(bytes);
    const QList<TextRules::Line> lines = TextRules::splitLines(text);
    qsizetype characters = 0;
    QString joined;
    for (const TextRules::Line &line : lines) {
        FUZZ_CHECK(!line.text.contains(u'\r') && !line.text.contains(u'\n'));
        FUZZ_CHECK(line.ending == u"\r\n" || line.ending == u"\r" || line.ending == u"\n" ||
                   (line.ending.isEmpty() && &line == &lines.back()));
        characters += line.text.size() + line.ending.size();
        joined += line.text + line.ending;
    }
    // Lines and their breaks are the whole text, nothing lost, nothing added.
    FUZZ_CHECK(characters == text.size());
    FUZZ_CHECK(joined == text);
    return 0;
}

// splitPresetRow and numberBeforeUnit on any row: no crash, and unquoted fields hold no separator.
#include <cstdint>

#include "core/program/tevaro_error.h"
#include "core/settings/preset_rows.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString row = fuzzText(data, size);
    const QStringList fields = PresetRows::splitPresetRow(row);
    // A row of n characters splits into at most n+1 fields, for example at most 3 for ",,".
    FUZZ_CHECK(fields.size() <= row.size() + 1);
    qsizetype characters = 0;
    for (const QString &field : fields)
        characters += field.size();
    FUZZ_CHECK(characters <= row.size());
    // Without quotes, no field keeps a comma, a space or a control character, except NUL.
    if (!row.contains(u'"')) {
        for (const QString &field : fields) {
            FUZZ_CHECK(!field.contains(u','));
            for (const QChar c : field)
                FUZZ_CHECK(c.unicode() == 0 || c.unicode() > 32);
        }
    }
    for (const QString &field : fields) {
        for (const QString &unit : {QStringLiteral("fps"), QStringLiteral("kbps"), QStringLiteral("Hz")}) {
            // A TevaroError for a field that is not a number followed by its unit is expected.
            // Only a crash or another exception ends the run, and the result is not used.
            try {
                PresetRows::numberBeforeUnit(field, unit);
            } catch (const TevaroError &) {
            }
        }
    }
    return 0;
}

// parseWholeNumber against a plain reading of its decimal form.
#include <cstdint>

#include "core/text/text_rules.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const std::optional<qint32> number = TextRules::parseWholeNumber(text);

    // Spaces, a sign and decimal digits only: the value is what the digits say, when it fits.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const QString rest = text.mid(i);
    qsizetype digits = rest.startsWith(u'+') || rest.startsWith(u'-') ? 1 : 0;
    const qsizetype firstDigit = digits;
    while (digits < rest.size() && rest.at(digits) >= u'0' && rest.at(digits) <= u'9')
        ++digits;
    if (digits == rest.size() && digits > firstDigit) {
        bool ok = false;
        const qlonglong value = rest.toLongLong(&ok);
        const bool fits = ok && value >= INT32_MIN && value <= INT32_MAX;
        FUZZ_CHECK(number.has_value() == fits);
        if (fits)
            FUZZ_CHECK(*number == value);
    }
    // A trailing character that is no digit never makes a number.
    if (!text.isEmpty()) {
        const QChar last = text.back();
        const bool hexDigit = (last >= u'0' && last <= u'9') || (last >= u'a' && last <= u'f') ||
                              (last >= u'A' && last <= u'F');
        if (!hexDigit)
            FUZZ_CHECK(!number.has_value());
    }
    return 0;
}

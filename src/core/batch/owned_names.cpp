/*
 * Builds and parses the names a run gives its partial outputs and its run folder, both carrying
 * "<machine>-<pid>". The parsers accept only what the builders could produce: an 8-character
 * lowercase hex tag, a positive pid with no sign or leading zero and, for partial outputs, a
 * decimal serial. ownerAt() reads the shared owner part for both parsers and hands back what
 * follows it.
 */
#include "core/batch/owned_names.h"

using namespace Qt::StringLiterals;

namespace OwnedNames {

namespace {

constexpr auto PartialPrefix = u".tevaro-partial-";
constexpr auto PartialSuffix = u".avi";
constexpr auto RunPrefix = u"run-";

bool isMachineTag(QStringView text)
{
    // Exactly 8 characters, lowercase hex only; "0A1B2C3D" is refused.
    if (text.size() != 8)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// Digits only, no sign, no leading zero; none when it is anything else.
std::optional<qint64> decimal(QStringView text)
{
    // At most 18 digits keeps the value below 10^18, so the qint64 arithmetic cannot overflow; "0"
    // passes, but "07" is refused.
    if (text.isEmpty() || text.size() > 18 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "<machine>-<pid>" at the start of text; rest is what follows.
std::optional<Owner> ownerAt(QStringView text, QStringView *rest)
{
    // The minimum of 10 characters is the tag, its dash and one pid digit.
    if (text.size() < 10 || text.at(8) != u'-' || !isMachineTag(text.first(8)))
        return std::nullopt;
    const QString machine = text.first(8).toString();
    text = text.sliced(9);
    // The pid runs up to the next dash or to the end; rest begins at that dash or is empty.
    qsizetype end = text.indexOf(u'-');
    if (end < 0)
        end = text.size();
    const std::optional<qint64> pid = decimal(text.first(end));
    if (!pid || *pid <= 0)
        return std::nullopt;
    *rest = text.sliced(end);
    return Owner{machine, *pid};
}

} // namespace

QString partialOutputName(const Owner &owner, quint64 serial)
{
    return QString::fromUtf16(PartialPrefix) + owner.machine + u'-' + QString::number(owner.pid) + u'-' +
           QString::number(serial) + QString::fromUtf16(PartialSuffix);
}

std::optional<Owner> ownerOfPartialOutput(QStringView fileName)
{
    if (!fileName.startsWith(PartialPrefix) || !fileName.endsWith(PartialSuffix))
        return std::nullopt;
    // For ".tevaro-partial-0a1b2c3d-42-7.avi" the middle is "0a1b2c3d-42-7", the owner is 0a1b2c3d
    // with pid 42, and rest is "-7", whose serial 7 must parse.
    const QStringView middle = fileName.sliced(std::char_traits<char16_t>::length(PartialPrefix))
                                   .chopped(std::char_traits<char16_t>::length(PartialSuffix));
    QStringView rest;
    std::optional<Owner> owner = ownerAt(middle, &rest);
    if (!owner || !rest.startsWith(u'-') || !decimal(rest.sliced(1)))
        return std::nullopt;
    return owner;
}

QString runFolderName(const Owner &owner)
{
    return QString::fromUtf16(RunPrefix) + owner.machine + u'-' + QString::number(owner.pid);
}

std::optional<Owner> ownerOfRunFolder(QStringView name)
{
    if (!name.startsWith(RunPrefix))
        return std::nullopt;
    const QStringView middle = name.sliced(std::char_traits<char16_t>::length(RunPrefix));
    QStringView rest;
    std::optional<Owner> owner = ownerAt(middle, &rest);
    // A run folder's name must end right after the pid, so "run-0a1b2c3d-42-x" is refused.
    if (!owner || !rest.isEmpty())
        return std::nullopt;
    return owner;
}

} // namespace OwnedNames

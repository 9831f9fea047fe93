/*
 * Formats the progress window's size line and name line from byte counts and paths.
 */
#include "core/batch/progress_view.h"

#include "core/text/file_names.h"

using namespace Qt::StringLiterals;

namespace ProgressText {

qint64 kilobytes(qint64 bytes)
{
    return bytes < 0 ? 0 : bytes / 1000;
}

QString sizesLine(qint64 inputBytes, qint64 outputBytes)
{
    return QString::number(kilobytes(inputBytes)) + u"KB -> "_s + QString::number(kilobytes(outputBytes)) +
           u"KB"_s;
}

QString namesLine(const QString &inputPath, const QString &outputPath, PathStyle style)
{
    // Only each path's last component, split by style's rules, is shown, converted to its readable
    // form.
    return FileNames::readableFileName(PathRules::fileName(inputPath, style)) + u" -> "_s +
           FileNames::readableFileName(PathRules::fileName(outputPath, style));
}

} // namespace ProgressText

#include "core/settings/preset_rows.h"

#include <QFile>

#include "core/program/tevaro_error.h"
#include "core/settings/settings_controls.h"
#include "core/text/text_rules.h"

using namespace Qt::StringLiterals;

namespace PresetRows {

namespace {

QString field(const QStringList &fields, Column column)
{
    return fields.value(qsizetype(column));
}

} // namespace

QString headerRow()
{
    return u",[拡張子],[ｻｲｽﾞ],[ｺｰﾃﾞｯｸ],[ﾌﾚｰﾑﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ],[ｺｰﾃﾞｯｸ],[ｻﾝﾌﾟﾙﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ]"_s;
}

QStringList codecRows()
{
    return {u"MJPEG"_s};
}

QStringList splitPresetRow(const QString &row)
{
    QStringList fields;
    const qsizetype size = row.size();
    qsizetype i = 0;
    while (i < size && TextRules::isControlOrSpace(row.at(i)))
        ++i;
    while (i < size) {
        QString text;
        if (row.at(i) == u'"') {
            // A quote ends the field unless another follows it; a missing closing quote lets
            // the field run to the end of the row.
            ++i;
            while (i < size) {
                if (row.at(i) == u'"') {
                    if (i + 1 < size && row.at(i + 1) == u'"') {
                        text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += row.at(i);
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (i < size && !TextRules::isControlOrSpace(row.at(i)) && row.at(i) != u',')
                ++i;
            text = row.mid(start, i - start);
        }
        fields.append(text);

        while (i < size && TextRules::isControlOrSpace(row.at(i)))
            ++i;
        if (i < size && row.at(i) == u',') {
            if (i == size - 1)
                fields.append(QString());
            ++i;
            while (i < size && TextRules::isControlOrSpace(row.at(i)))
                ++i;
        }
    }
    return fields;
}

qint32 numberBeforeUnit(const QString &field, const QString &unit)
{
    const qsizetype at = field.indexOf(unit, 0, Qt::CaseSensitive);
    const QString text = at > 0 ? field.left(at) : QString();
    if (const auto number = TextRules::parseWholeNumber(text))
        return *number;
    throw TevaroError(u"'%1' は整数ではありません"_s.arg(text));
}

QStringList readPresetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TevaroError(u"ファイル %1 は開けません"_s.arg(path));
    QStringList lines;
    for (const TextRules::Line &line : TextRules::splitLines(TextRules::decodeText(file.readAll())))
        lines.append(line.text);
    return lines;
}

void applySelectedPreset(SettingsControls &controls)
{
    if (controls.presetIndex() <= 0)
        controls.setPresetIndex(1);
    const int index = controls.presetIndex();
    const QStringList fields = index >= 0 ? controls.presetFields(index) : QStringList();

    const QString size = field(fields, Column::Size);
    if (size == u"640x480"_s)
        controls.setFrameSize(FrameSize::Standard);
    else if (size == u"720x480"_s)
        controls.setFrameSize(FrameSize::Wide);

    // Item 0 unless an item contains the field; the empty field is contained in none.
    const QString codec = field(fields, Column::VideoCodec);
    int codecIndex = 0;
    for (int i = 0; !codec.isEmpty() && i < controls.codecCount(); ++i) {
        if (controls.codecName(i).contains(codec, Qt::CaseSensitive)) {
            codecIndex = i;
            break;
        }
    }
    controls.setCodecIndex(codecIndex);

    controls.setFrameRate(numberBeforeUnit(field(fields, Column::FrameRate), u"fps"_s));
    controls.setVideoBitrate(numberBeforeUnit(field(fields, Column::VideoBitrate), u"kbps"_s));

    const qint32 sampleRate = numberBeforeUnit(field(fields, Column::SampleRate), u"Hz"_s);
    if (sampleRate == 24000)
        controls.setSampleRate(SampleRate::Hz24000);
    else if (sampleRate == 48000)
        controls.setSampleRate(SampleRate::Hz48000);

    controls.setAudioBitrate(numberBeforeUnit(field(fields, Column::AudioBitrate), u"kbps"_s));
}

} // namespace PresetRows

/*
 * Turns rows of the preset file into settings on the controls. readPresetFile gives the lines, and
 * splitPresetRow splits one row into fields (PresetTable calls it lazily). applySelectedPreset
 * walks Parameters::PresetSteps, reading each parameter's field by its presetColumn and the
 * codec's field by Column::VideoCodec. applyField converts a field either through numberBeforeUnit
 * or by matching a choice's text, and the controls clamp whatever it sets. headerRow builds row 0
 * from fixed captions plus each parameter's presetCaption.
 */
#include "core/settings/preset_rows.h"

#include <QFile>

#include "core/program/tevaro_error.h"
#include "core/settings/settings_controls.h"
#include "core/text/text_rules.h"

using namespace Qt::StringLiterals;

namespace PresetRows {

namespace {

QString field(const QStringList &fields, int column)
{
    // A column past the row's end gives an empty QString instead of failing.
    return fields.value(qsizetype(column));
}

// Brings a parameter's field into the controls: a number before the unit (a choice's, or one that
// the range clamps), or a choice's whole text. A field that names no choice changes nothing.
void applyField(SettingsControls &controls, const ParameterInfo &row, const QString &text)
{
    // A field without a unit must equal a choice's text exactly, so "720x480" selects FrameSize 1;
    // the loop does not stop at a match, so a later equal choice would win.
    if (row.unit.isEmpty()) {
        for (qsizetype i = 0; i < qsizetype(row.choices.size()); ++i) {
            if (text == row.choices[std::size_t(i)].text)
                controls.setValue(row.parameter, int(i));
        }
        return;
    }
    // For example, "2048kbps" gives 2048; a field with no number before the unit throws here, and
    // the earlier preset steps keep their effect.
    const qint32 number = numberBeforeUnit(text, row.unit.toString());
    if (row.choices.empty()) {
        // setValue clamps, so "60fps" for the frame rate becomes 30.
        controls.setValue(row.parameter, number);
        return;
    }
    for (qsizetype i = 0; i < qsizetype(row.choices.size()); ++i) {
        // A numeric choice matches by its number, so "24000Hz" selects SampleRate 1; a number that
        // names no choice changes nothing.
        if (TextRules::parseWholeNumber(row.choices[std::size_t(i)].text.toString()) == number)
            controls.setValue(row.parameter, int(i));
    }
}

// Item 0 unless an item contains the field; the empty field is contained in none.
void applyCodec(SettingsControls &controls, const QString &codec)
{
    int codecIndex = 0;
    // The first codec whose name contains the field is chosen, so "JPEG" picks "MJPEG"; an empty
    // field skips the search and keeps item 0.
    for (int i = 0; !codec.isEmpty() && i < controls.codecs().rowCount(); ++i) {
        if (controls.codecName(i).contains(codec, Qt::CaseSensitive)) {
            codecIndex = i;
            break;
        }
    }
    controls.setCodecIndex(codecIndex);
}

} // namespace

QString headerRow()
{
    // These seven captions cover columns 0 to 6; the loop grows the list to each parameter's
    // column, and with the table's columns 2, 4, 5, 7 and 8 the row ends with nine captions.
    QStringList captions{QString(), u"[拡張子]"_s, QString(),    u"[ｺｰﾃﾞｯｸ]"_s,
                         QString(), QString(),     u"[ｺｰﾃﾞｯｸ]"_s};
    for (const ParameterInfo &row : Parameters::Table) {
        while (captions.size() <= row.presetColumn)
            captions.append(QString());
        captions[row.presetColumn] = row.presetCaption.toString();
    }
    return captions.join(u',');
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
    // Leading blanks and control codes are skipped, so a blank row gives no fields.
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
            // An unquoted field ends at a blank, a control code or a comma, so blanks alone also
            // separate fields: "a b" gives two fields.
            const qsizetype start = i;
            while (i < size && !TextRules::isControlOrSpace(row.at(i)) && row.at(i) != u',')
                ++i;
            text = row.mid(start, i - start);
        }
        fields.append(text);

        while (i < size && TextRules::isControlOrSpace(row.at(i)))
            ++i;
        if (i < size && row.at(i) == u',') {
            // A comma that is the row's last character adds an empty last field ("a," gives "a"
            // and ""); for two commas in a row, the unquoted branch yields the empty field between
            // them.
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
    // The unit must follow at least one character: when the unit is at the start or missing, the
    // text is empty.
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
    // No selection (-1) and the header row (0) both fall to row 1; with no preset lines, index 1
    // is out of range, the selection stays -1, and every field read below is empty.
    if (controls.presetIndex() <= 0)
        controls.setPresetIndex(1);
    const QStringList fields = controls.presets().fields(controls.presetIndex());
    // Steps run in PresetSteps order, frame size first, so a throw in a later step leaves the
    // earlier ones applied.
    for (const std::optional<Parameter> step : Parameters::PresetSteps) {
        if (step == Parameters::VideoCodecStep)
            applyCodec(controls, field(fields, int(Column::VideoCodec)));
        else
            applyField(controls, Parameters::info(*step),
                       field(fields, Parameters::info(*step).presetColumn));
    }
}

} // namespace PresetRows

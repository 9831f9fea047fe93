#pragma once

#include <QStringList>

class SettingsControls;

/// The preset list: rows of "profile.txt", their fields, and applying one to the controls.
namespace PresetRows {

/// The fields of a preset row that are no parameter's, by position; the parameters' own come
/// from their rows in Parameters::Table.
enum class Column
{
    Name = 0,
    Extension = 1,
    VideoCodec = 3,
    AudioCodec = 6,
};

/// The header row, row 0 of the preset list: a caption for each column.
QString headerRow();

/// The rows of the codec list.
QStringList codecRows();

/// Splits a row into its fields (codes 1..32 and commas separate, quoted fields with doubled
/// quotes).
QStringList splitPresetRow(const QString &row);

/// The whole number before the first occurrence of unit; throws TevaroError
/// "'%s' は整数ではありません" when there is none.
qint32 numberBeforeUnit(const QString &field, const QString &unit);

/// Reads "profile.txt" whole and returns its lines. Throws TevaroError
/// "ファイル %s は開けません" with the full path when the file cannot be opened.
QStringList readPresetFile(const QString &path);

/// Applies the selected row to the controls: selects the row, then takes the steps of
/// Parameters::PresetSteps in order; the header row or no selection selects row 1. Throws TevaroError at the
/// first field it cannot convert; earlier steps keep their effect.
void applySelectedPreset(SettingsControls &controls);

} // namespace PresetRows

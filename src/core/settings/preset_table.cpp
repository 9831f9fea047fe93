/*
 * Serves lines of text as a flat table, splitting a line into fields only when it is first asked
 * for and caching that split in m_fields, which setLines clears.
 */
#include "core/settings/preset_table.h"

#include "core/settings/preset_rows.h"

PresetTable::PresetTable(QObject *parent)
    : QAbstractTableModel(parent)
{}

void PresetTable::setLines(const QStringList &lines)
{
    beginResetModel();
    m_lines = lines;
    // The cache must be sized before fields(0) indexes it below; the column count comes from row 0
    // alone.
    m_fields.assign(std::size_t(lines.size()), std::nullopt);
    m_columnCount = int(fields(0).size());
    endResetModel();
}

QStringList PresetTable::fields(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return {};
    std::optional<QStringList> &cached = m_fields[std::size_t(row)];
    if (!cached)
        cached = PresetRows::splitPresetRow(m_lines.at(row));
    return *cached;
}

int PresetTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int PresetTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant PresetTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // A row with fewer fields than the column count shows empty cells.
    return fields(index.row()).value(index.column());
}

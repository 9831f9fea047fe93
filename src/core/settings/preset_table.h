#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

/// Rows of fields, one per line of text: the preset list (its header row first) or the codec
/// list. A line is split into its fields once, when a field is first asked for, so that a preset
/// file of hundreds of thousands of lines loads quickly and stays small. As many columns as the
/// first row has fields.
class PresetTable : public QAbstractTableModel
{
public:
    explicit PresetTable(QObject *parent = nullptr);

    /// Replaces all rows.
    void setLines(const QStringList &lines);

    /// All fields of a row, however many; empty for a row that does not exist.
    QStringList fields(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_lines;
    mutable std::vector<std::optional<QStringList>> m_fields;
    int m_columnCount = 0;
};

#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QPointer>

/// A drop-down list that cannot be typed in, over a table model: a row's cells are its columns
/// (its own rows, given by addRow, or the rows of a model set with setModel()). Closed, it
/// shows cell 0 of the selected row (nothing while no row is selected); open, every row shows its
/// cells side by side in the columns' widths and backgrounds, the selected row in the system's
/// selection colours, and the list is exactly as wide as all columns together, however narrow
/// the box itself is. Adding rows with addRow never selects one. Text uses the widget font and the palette's
/// Text colour. User choices arrive as QComboBox::activated.
class MultiColumnComboBox : public QComboBox
{
    Q_OBJECT

public:
    struct Column
    {
        int width = 60;
        QColor background = Qt::white;
    };

    explicit MultiColumnComboBox(QWidget *parent = nullptr);

    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }
    /// Left margin of the text inside each cell.
    void setIndent(int pixels);
    int indent() const { return m_indent; }
    /// Height of one row of the open list.
    void setRowHeight(int pixels);
    int rowHeight() const { return m_rowHeight; }
    /// The sum of the column widths: the width of the open list.
    int popupWidth() const;

    /// Adds a row of cells, column 0 first, to the box's own rows.
    void addRow(const QStringList &cells);
    /// The cells of a row, column 0 first, as many as the model has columns.
    QStringList cells(int index) const;
    /// One cell of a row; empty when the row or the cell does not exist.
    QString cell(int index, int column) const;
    /// One cell of the selected row; empty when nothing is selected.
    QString currentCell(int column) const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class RowModel;
    QPointer<RowModel> m_rows; ///< gone once the box views another model
    QList<Column> m_columns;
    int m_indent = 1;
    int m_rowHeight = 13;
};

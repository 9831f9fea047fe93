#include "ui/widgets/multi_column_combo_box.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "ui/widgets/focus_cues.h"

namespace {

constexpr int CellsRole = Qt::UserRole + 1;

} // namespace

// Rows kept as given: cells, or a line split into cells when they are asked for. A preset file
// may hold hundreds of thousands of lines; an item object with its cells each would cost
// several times the text, and its own insertion signals.
class MultiColumnComboBox::RowModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void appendCells(const QStringList &cells)
    {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
        m_rows.append({QString(), cells, false});
        endInsertRows();
    }

    void appendLines(const QStringList &lines, const CellSplitter &split)
    {
        if (lines.isEmpty())
            return;
        m_split = split;
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + lines.size() - 1));
        m_rows.reserve(m_rows.size() + lines.size());
        for (const QString &line : lines)
            m_rows.append({line, QStringList(), true});
        endInsertRows();
    }

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
            return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        m_rows.remove(row, count);
        endRemoveRows();
        return true;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cellsOf(index.row()).value(0);
        case CellsRole:
            return cellsOf(index.row());
        default:
            return QVariant();
        }
    }

private:
    struct Row
    {
        QString line;
        QStringList cells;
        bool fromLine; // cells come from splitting line
    };

    QStringList cellsOf(qsizetype row) const
    {
        const Row &entry = m_rows.at(row);
        return entry.fromLine ? m_split(entry.line) : entry.cells;
    }

    QList<Row> m_rows;
    CellSplitter m_split;
};

namespace {

class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(MultiColumnComboBox *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QStringList cells = index.data(CellsRole).toStringList();
        const bool selected = option.state & QStyle::State_Selected;
        // The list lives in a window of its own, so colours and font come from the box.
        const QPalette &palette = m_box->palette();
        painter->save();
        painter->setFont(m_box->font());
        int x = option.rect.left();
        for (qsizetype column = 0; column < m_box->columns().size(); ++column) {
            const MultiColumnComboBox::Column &columnStyle = m_box->columns().at(column);
            const QRect cell(x, option.rect.top(), columnStyle.width, option.rect.height());
            painter->fillRect(cell, selected ? palette.color(QPalette::Active, QPalette::Highlight)
                                             : columnStyle.background);
            painter->setPen(selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                     : palette.color(QPalette::Text));
            painter->setClipRect(cell);
            painter->drawText(cell.adjusted(m_box->indent(), 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cells.value(column));
            painter->setClipping(false);
            x += columnStyle.width;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(m_box->popupWidth(), m_box->rowHeight());
    }

private:
    MultiColumnComboBox *m_box;
};

// Styles that open a combo box as a menu ignore the visible-row limit and place the list over
// the box; a drop-down list opens below the box and scrolls past its row limit.
class DropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

MultiColumnComboBox::MultiColumnComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_rows(new RowModel(this))
{
    setModel(m_rows);
    auto *listStyle = new DropDownListStyle;
    listStyle->setParent(this);
    setStyle(listStyle);
    setEditable(false);
    setCursor(Qt::PointingHandCursor);
    setItemDelegate(new CellDelegate(this));
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view()->setTextElideMode(Qt::ElideNone);
}

void MultiColumnComboBox::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    view()->doItemsLayout();
}

void MultiColumnComboBox::setIndent(int pixels)
{
    m_indent = pixels;
    update();
}

void MultiColumnComboBox::setRowHeight(int pixels)
{
    m_rowHeight = qMax(1, pixels);
    view()->doItemsLayout();
}

int MultiColumnComboBox::popupWidth() const
{
    int width = 0;
    for (const Column &column : m_columns)
        width += column.width;
    return width;
}

void MultiColumnComboBox::addRow(const QStringList &cells)
{
    addRows([&] { m_rows->appendCells(cells); });
}

void MultiColumnComboBox::addLines(const QStringList &lines, const CellSplitter &split)
{
    addRows([&] { m_rows->appendLines(lines, split); });
}

template<typename Append> void MultiColumnComboBox::addRows(Append append)
{
    const bool first = count() == 0;
    {
        // QComboBox selects the first row it gets; this list starts without a selection.
        const QSignalBlocker blocker(first ? this : nullptr);
        append();
        if (first)
            setCurrentIndex(-1);
    }
    update();
}

QStringList MultiColumnComboBox::cells(int index) const
{
    return itemData(index, CellsRole).toStringList();
}
QString MultiColumnComboBox::cell(int index, int column) const
{
    return cells(index).value(column);
}
QString MultiColumnComboBox::currentCell(int column) const
{
    return cell(currentIndex(), column);
}

void MultiColumnComboBox::showPopup()
{
    // The list window takes exactly the columns' width, even when that is wider than the box
    // or its window; QComboBox bounds the popup by the container's size limits.
    if (QWidget *popup = view()->window(); popup != window())
        popup->setFixedWidth(popupWidth() > 0 ? popupWidth() : width());
    QComboBox::showPopup();
}

void MultiColumnComboBox::paintEvent(QPaintEvent *)
{
    // Drawn as the system draws a drop-down list: a sunken white field with the arrow button,
    // the selected row's first cell in it.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!FocusCues::shown(this))
        option.state &= ~QStyle::State_HasFocus;
    option.editable = true;
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(field.adjusted(m_indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     currentIndex() < 0 ? QString() : itemText(currentIndex()));
}

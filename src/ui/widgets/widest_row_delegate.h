#pragma once

#include <vector>

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;

/// Draws a list whose rows all take the size of its widest text, so that a view with uniform
/// item sizes (fast with a hundred thousand rows) still shows every row whole and scrolls
/// sideways to the longest one. The texts are the model's display texts, measured as rows are
/// inserted or the model is reset, in the font given here, the view's.
class WidestRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    WidestRowDelegate(const QFont &font, QAbstractItemModel *model, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void measureRows(int first, int last);
    qreal estimate(const QString &text);

    QFont m_font;
    QPointer<QAbstractItemModel> m_model;
    int m_widest = 0;
    // Advances of single UTF-16 units, measured once each; negative until measured.
    std::vector<qreal> m_advances;
    QHash<uint, qreal> m_pairAdvances;
};

#pragma once

#include <vector>

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

/// Draws a list whose rows all take the size of its widest text, so that a view with uniform
/// item sizes (fast with a hundred thousand rows) still shows every row whole and scrolls
/// sideways to the longest one. The view's owner reports each text it adds and forgets them
/// all on clear(); the texts are measured in the font given here, the view's.
class WidestRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WidestRowDelegate(const QFont &font, QObject *parent = nullptr);

    void addTexts(const QStringList &texts);
    void clear();
    /// The width of the widest text reported since the last clear, in pixels.
    int widestText() const { return m_widest; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    qreal estimate(const QString &text);

    QFont m_font;
    int m_widest = 0;
    // Advances of single UTF-16 units, measured once each; negative until measured.
    std::vector<qreal> m_advances;
    QHash<uint, qreal> m_pairAdvances;
};

#include "ui/widgets/widest_row_delegate.h"

#include <cmath>

#include <QAbstractItemModel>
#include <QFontMetricsF>

WidestRowDelegate::WidestRowDelegate(const QFont &font, QAbstractItemModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_font(font)
    , m_model(model)
    , m_advances(0x10000, -1.0)
{
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &under, int first, int last) {
                if (!under.isValid())
                    measureRows(first, last);
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_widest = 0;
        measureRows(0, m_model->rowCount() - 1);
    });
    measureRows(0, model->rowCount() - 1);
}

void WidestRowDelegate::measureRows(int first, int last)
{
    // Shaping every text costs seconds for a big folder; the sum of the characters' own advances
    // costs almost nothing. Only the text that looks widest is shaped, and the larger of the two
    // figures is kept, so that kerning or a fallback font never leaves a row cut short.
    QString widest;
    qreal widestEstimate = -1;
    for (int row = first; row <= last; ++row) {
        QString text = m_model->index(row, 0).data(Qt::DisplayRole).toString();
        const qreal width = estimate(text);
        if (width > widestEstimate) {
            widestEstimate = width;
            widest = std::move(text);
        }
    }
    if (widestEstimate < 0)
        return;
    const qreal shaped = QFontMetricsF(m_font).horizontalAdvance(widest);
    m_widest = qMax(m_widest, int(std::ceil(qMax(shaped, widestEstimate))));
}

qreal WidestRowDelegate::estimate(const QString &text)
{
    const QFontMetricsF metrics(m_font);
    qreal width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const uint code = QChar::surrogateToUcs4(c, text.at(i + 1));
            auto found = m_pairAdvances.find(code);
            if (found == m_pairAdvances.end())
                found = m_pairAdvances.insert(code, metrics.horizontalAdvance(text.mid(i, 2)));
            width += found.value();
            ++i;
            continue;
        }
        qreal &advance = m_advances[c.unicode()];
        if (advance < 0)
            advance = metrics.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

QSize WidestRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize sample = QStyledItemDelegate::sizeHint(option, index);
    // The style's margins around the text, as it sizes the sample row.
    const int margins = qMax(0, sample.width() - int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(
                                                     index.data(Qt::DisplayRole).toString()))));
    return QSize(qMax(sample.width(), m_widest + margins), sample.height());
}

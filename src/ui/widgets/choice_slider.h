#pragma once

#include <QSlider>
#include <QStringList>

/// A slider whose positions stand for named choices ("48000 Hz", "24000 Hz"); the names are what
/// a screen reader says for its value.
class ChoiceSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ChoiceSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    /// One name per position from the minimum on.
    void setChoiceNames(const QStringList &names);
    /// The name of the current position; the number where no name is given.
    QString currentChoiceName() const;

private:
    QStringList m_names;
};

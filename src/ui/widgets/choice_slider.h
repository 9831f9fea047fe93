#pragma once

#include <QSlider>
#include <QStringList>

/// A slider whose positions stand for choices: a name ("48000 Hz", "640x480") and the quantity a
/// number-reading screen reader says (48000, 640), one per position from the minimum on.
class ChoiceSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ChoiceSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    struct Choice
    {
        QString name;
        double quantity = 0;
    };

    void setChoices(const QList<Choice> &choices);
    /// The name of the current position; the position's number where no choice is given.
    QString currentChoiceName() const;
    /// The quantity of the current position; the position's number where no choice is given.
    double currentQuantity() const;
    /// The position whose quantity is nearest to quantity.
    int positionOf(double quantity) const;
    double minimumQuantity() const;
    double maximumQuantity() const;

private:
    QList<Choice> m_choices;
};

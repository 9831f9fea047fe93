/*
 * Maps slider positions to named choices by their offset from the slider's minimum: position
 * minimum+i stands for choice i. Lookups fall back to the raw position number when there are no
 * choices or the position lies past the list, so the choices need not match the slider's range.
 */
#include "ui/widgets/choice_slider.h"

#include <algorithm>
#include <cmath>

ChoiceSlider::ChoiceSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{}

void ChoiceSlider::setChoices(const QList<Choice> &choices)
{
    m_choices = choices;
}

QString ChoiceSlider::currentChoiceName() const
{
    const qsizetype index = value() - minimum();
    return index >= 0 && index < m_choices.size() ? m_choices.at(index).name : QString::number(value());
}

double ChoiceSlider::currentQuantity() const
{
    const qsizetype index = value() - minimum();
    return index >= 0 && index < m_choices.size() ? m_choices.at(index).quantity : value();
}

int ChoiceSlider::positionOf(double quantity) const
{
    if (m_choices.isEmpty())
        return int(std::lround(quantity));
    // The scan keeps the first of two equally near choices because the comparison is strict. For
    // example, with quantities 44100 and 48000, minimum 0 and a quantity of 46050, both are 1950
    // away, so position 0 wins.
    qsizetype best = 0;
    for (qsizetype i = 1; i < m_choices.size(); ++i) {
        if (std::abs(m_choices.at(i).quantity - quantity) < std::abs(m_choices.at(best).quantity - quantity))
            best = i;
    }
    return minimum() + int(best);
}

double ChoiceSlider::minimumQuantity() const
{
    if (m_choices.isEmpty())
        return minimum();
    return std::min_element(m_choices.cbegin(), m_choices.cend(),
                            [](const Choice &a, const Choice &b) { return a.quantity < b.quantity; })
        ->quantity;
}

double ChoiceSlider::maximumQuantity() const
{
    if (m_choices.isEmpty())
        return maximum();
    return std::max_element(m_choices.cbegin(), m_choices.cend(),
                            [](const Choice &a, const Choice &b) { return a.quantity < b.quantity; })
        ->quantity;
}

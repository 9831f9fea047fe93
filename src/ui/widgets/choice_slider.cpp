#include "ui/widgets/choice_slider.h"

ChoiceSlider::ChoiceSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{}

void ChoiceSlider::setChoiceNames(const QStringList &names)
{
    m_names = names;
}

QString ChoiceSlider::currentChoiceName() const
{
    const int index = value() - minimum();
    return index >= 0 && index < m_names.size() ? m_names.at(index) : QString::number(value());
}

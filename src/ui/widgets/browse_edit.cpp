/*
 * Combines a line edit with a small browse button drawn inside the edit's own frame, and passes
 * the edit's textChanged and editingFinished on as the widget's own signals. The button calls
 * browse, which runs the replaceable folder dialog, writes any chosen folder back through setText
 * and then emits editingFinished. Each resize stretches the edit over the whole widget and then
 * places the button over the right margin the constructor kept free.
 */
#include "ui/widgets/browse_edit.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

using namespace Qt::StringLiterals;

BrowseEdit::BrowseEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(m_edit))
    , m_folderDialog([](QWidget *dialogParent, const QString &start) {
        return QFileDialog::getExistingDirectory(dialogParent, QString(), start);
    })
{
    // Dropped files belong to the window's input list, not to this text.
    m_edit->setAcceptDrops(false);
    // Keeps ButtonWidth pixels free on the right, so typed text never runs under the button that
    // placeButton puts over this margin.
    m_edit->setTextMargins(0, 0, ButtonWidth, 0);
    m_button->setText(u"..."_s);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAcceptDrops(false);
    // The outer widget passes focus to the edit and takes the edit's focus policy, so Tab and
    // setFocus land in the text.
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_edit, &QLineEdit::textChanged, this, &BrowseEdit::textChanged);
    connect(m_edit, &QLineEdit::editingFinished, this, &BrowseEdit::editingFinished);
    connect(m_button, &QToolButton::clicked, this, &BrowseEdit::browse);
}

QString BrowseEdit::text() const
{
    return m_edit->text();
}

void BrowseEdit::setText(const QString &text)
{
    // An equal text is not set again, so textChanged is not emitted a second time.
    if (text != m_edit->text())
        m_edit->setText(text);
}

void BrowseEdit::setHint(const QString &hint)
{
    setToolTip(hint);
    // The focus lies in the inner edit, so that is what a screen reader describes.
    m_edit->setAccessibleDescription(hint.trimmed());
}

void BrowseEdit::setFolderDialog(FolderDialog dialog)
{
    m_folderDialog = std::move(dialog);
}

void BrowseEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The edit must have its new size before placeButton reads the edit's rect.
    m_edit->setGeometry(rect());
    placeButton();
}

void BrowseEdit::placeButton()
{
    // The button sits inside the edit's sunken frame, over the margin kept free for it.
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.lineWidth = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit);
    const int frame = m_edit->hasFrame() ? option.lineWidth : 0;
    const QRect inner = m_edit->rect().adjusted(frame, frame, -frame, -frame);
    // For example, a 200x24 edit with a 2-pixel frame has an inner right edge of 197, so the
    // button goes at x 180, y 2, 18 wide and 20 high.
    m_button->setGeometry(inner.right() + 1 - ButtonWidth, inner.top(), ButtonWidth, inner.height());
}

void BrowseEdit::browse()
{
    if (!m_folderDialog)
        return;
    const QString start = text().isEmpty() ? QDir::homePath() : text();
    const QString folder = m_folderDialog(this, start);
    if (folder.isEmpty())
        return;
    // The signal follows setText, so listeners read the new text. A cancelled dialog returns an
    // empty result and changes nothing.
    setText(QDir::toNativeSeparators(folder));
    emit editingFinished();
}

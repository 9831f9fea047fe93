/*
 * Shows each failure in a critical box owned by the stored parent.
 */
#include "ui/message_box_error_sink.h"

#include <QMessageBox>

void MessageBoxErrorSink::showError(const QString &message)
{
    QMessageBox::critical(m_parent, QStringLiteral("Tevaro"), message);
}

#pragma once

#include <exception>

#include <QString>

/// The one exception type of the program: a user-facing message, shown by the error display.
class TevaroError : public std::exception
{
public:
    explicit TevaroError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/*
 * Adds a full stop, ASCII or ideographic, to messages that are not empty and lack one.
 */
#include "core/program/error_sink.h"

namespace ErrorText {

QString withFullStop(const QString &message)
{
    if (message.isEmpty() || message.endsWith(u'.') || message.endsWith(u'。'))
        return message;
    return message + u'.';
}

} // namespace ErrorText

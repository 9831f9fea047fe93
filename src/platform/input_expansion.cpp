/*
 * Feeds each item's collectInputs() entries into one InputList and returns that list's paths.
 */
#include "platform/input_expansion.h"

#include "core/batch/input_list.h"
#include "platform/input_collector.h"

QStringList expandInputs(const QStringList &items)
{
    InputList list;
    for (const QString &item : items)
        list.addMany(collectInputs(item));
    return list.paths();
}

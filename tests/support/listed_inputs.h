#pragma once

#include <QListWidget>
#include <QStringList>

#include "ui/main_window.h"

/// The rows of the window's input list, as the user sees them.
inline QStringList listed(MainWindow &window)
{
    auto *list = window.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

#pragma once

#include <QAbstractItemModel>
#include <QListView>
#include <QStringList>

#include "ui/main_window.h"

/// The rows of the window's input list, as the user sees them.
inline QStringList listed(MainWindow &window)
{
    auto *list = window.findChild<QListView *>(QStringLiteral("ListBox1"));
    const QAbstractItemModel *rows = list->model();
    QStringList items;
    for (int i = 0; i < rows->rowCount(); ++i)
        items.append(rows->index(i, 0).data(Qt::DisplayRole).toString());
    return items;
}

/*
 * Keeps three parallel lists (exact paths, readable names and case-folded keys) in the same row
 * order, sorted ordinally by key, and exposes them as a flat list model. Single additions
 * binary-search their row and announce one inserted row. Bulk additions sort the new entries by
 * index and merge them with the existing rows in one pass inside a model reset. Every change must
 * touch all three lists together so that a row index means the same entry in each.
 */
#include "core/batch/input_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/text/file_names.h"

InputList::InputList(QObject *parent)
    : QAbstractListModel(parent)
{}

qsizetype InputList::insertSorted(const QString &path)
{
    // Names are sorted as the list shows them: odd bytes by their readable form.
    QString name = FileNames::readableFileName(path);
    QString key = name.toCaseFolded();
    // upper_bound returns the first key strictly greater, so a new entry goes after every equal
    // key already present; duplicates therefore keep their arrival order.
    const auto position = std::upper_bound(m_keys.cbegin(), m_keys.cend(), key);
    const qsizetype index = position - m_keys.cbegin();
    beginInsertRows(QModelIndex(), int(index), int(index));
    m_keys.insert(index, std::move(key));
    m_names.insert(index, std::move(name));
    m_paths.insert(index, path);
    endInsertRows();
    return index;
}

qsizetype InputList::add(const QString &path)
{
    return insertSorted(path);
}

void InputList::addMany(QStringList paths)
{
    if (paths.isEmpty())
        return;
    // Below 8 paths the single insertions keep views updated row by row; from 8 on the batch is
    // sorted and merged under one reset.
    if (paths.size() < 8) {
        for (const QString &path : std::as_const(paths))
            insertSorted(path);
        return;
    }
    QStringList names;
    QStringList keys;
    names.reserve(paths.size());
    keys.reserve(paths.size());
    for (const QString &path : std::as_const(paths)) {
        names.append(FileNames::readableFileName(path));
        keys.append(names.constLast().toCaseFolded());
    }
    // order holds indexes into paths, and stable_sort keeps equal keys in the given order: keys
    // "b", "a", "b" give order 1, 0, 2.
    std::vector<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });

    const qsizetype total = m_paths.size() + paths.size();
    QStringList mergedPaths;
    QStringList mergedNames;
    QStringList mergedKeys;
    mergedPaths.reserve(total);
    mergedNames.reserve(total);
    mergedKeys.reserve(total);
    // Moved-from old strings are never compared again, since old only advances past them and the
    // old lists are replaced wholesale afterwards.
    const auto takeOld = [&](qsizetype old) {
        mergedKeys.append(std::move(m_keys[old]));
        mergedNames.append(std::move(m_names[old]));
        mergedPaths.append(std::move(m_paths[old]));
    };
    // One reset is far cheaper for a view than thousands of sorted insertions.
    beginResetModel();
    qsizetype old = 0;
    for (const qsizetype next : order) {
        // Existing entries that compare equal stay before the new one, as single adds would do.
        while (old < m_keys.size() && !(keys.at(next) < m_keys.at(old)))
            takeOld(old++);
        mergedKeys.append(std::move(keys[next]));
        mergedNames.append(std::move(names[next]));
        mergedPaths.append(std::move(paths[next]));
    }
    // Whatever old entries remain compare greater than every new key, so they keep their order at
    // the end.
    for (; old < m_keys.size(); ++old)
        takeOld(old);
    // All three lists are replaced before endResetModel(), so views reading after the reset see
    // consistent rows.
    m_paths = std::move(mergedPaths);
    m_names = std::move(mergedNames);
    m_keys = std::move(mergedKeys);
    endResetModel();
}

void InputList::clear()
{
    beginResetModel();
    m_paths.clear();
    m_names.clear();
    m_keys.clear();
    endResetModel();
}

int InputList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant InputList::data(const QModelIndex &index, int role) const
{
    // Invalid indexes, indexes of other models and child indexes give an empty QVariant rather
    // than reading out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_names.at(index.row());
    case PathRole:
        return m_paths.at(index.row());
    default:
        return {};
    }
}

#pragma once

#include <QAbstractListModel>
#include <QStringList>

/// The paths of the next batch, kept sorted in ascending order ignoring letter case, each in
/// its readable form (FileNames::readableFileName()), as a list model for the window's view:
/// each row shows the readable name, PathRole gives the exact path.
/// Duplicates are kept; equal entries keep the order in which they came.
class InputList : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        PathRole = Qt::UserRole + 1
    };

    explicit InputList(QObject *parent = nullptr);

    /// Inserts one path at its sorted place; returns its index.
    qsizetype add(const QString &path);
    /// Inserts many paths at once: sorts them and merges them in, so that a large folder costs
    /// one sort (and one reset of the views) rather than one insertion per entry.
    void addMany(QStringList paths);
    void clear();

    bool isEmpty() const { return m_paths.isEmpty(); }
    qsizetype size() const { return m_paths.size(); }
    const QStringList &paths() const { return m_paths; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    qsizetype insertSorted(const QString &path);

    QStringList m_paths;
    QStringList m_names; // readable forms, shown by the views
    QStringList m_keys;  // case-folded names, compared ordinally
};

// The model of a table of extensions (the file drawer's filters, multi-file find's lists). It
// edits a list owned by its caller, sorts it in the user's alphabetical order ignoring case when
// it is handed over, and stores the whole list under its defaults key after every edit.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class Vx5ExtensionsDataSource : public QAbstractListModel
{
    Q_OBJECT
public:
    static inline const QString archiveClassName = QStringLiteral("Vx5StringArray");

    explicit Vx5ExtensionsDataSource(QObject *parent = nullptr);

    // Not copied: edits go into the caller's list, which is sorted here at once.
    void setExtensionsArray(QStringList *extensions);
    QStringList *extensionsArray() const { return m_extensions; }
    void setDefaultsKeyName(const QString &key) { m_defaultsKey = key; }
    QString defaultsKeyName() const { return m_defaultsKey; }

    // A placeholder row "????" after `afterRow` (at the end when negative); its index, to be
    // edited. It is stored with the next edit or deletion.
    QModelIndex insertNewRow(int afterRow);
    void deleteRows(QList<int> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static void sortExtensions(QStringList &extensions);

private:
    void store();

    QStringList *m_extensions = nullptr;
    QString m_defaultsKey;
};

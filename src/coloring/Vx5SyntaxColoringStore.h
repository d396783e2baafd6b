// The language sets: one tree (set name -> set) read from the user's "SyntaxColoring.plist"
// in the support folder, else from the factory sets among our resources. The two files are
// never merged: a user file hides every factory set. Values follow a fixed shape
// (Vx5LanguageSetSchema); editors take a copy of a set, change it and store it back, then save.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Vx5SyntaxColoringStore : public QObject
{
    Q_OBJECT
public:
    static Vx5SyntaxColoringStore &sharedInstance();

    // The user's file and the factory one.
    static QString userFilePath();
    static QString factoryFilePath();
    // Another factory file in place of our resource (for tests and tools); empty restores it.
    static void setFactoryFilePath(const QString &path);

    // The user's file when it reads as a dictionary, else the factory sets, else nothing
    // ("SyntaxColoring.plist not found." logged). A user file that exists but does not read
    // is moved aside (".bak" added) first, so the next save cannot overwrite what it held.
    static std::optional<QVariantMap> loadColoringDictionary();
    static std::optional<QVariantMap> loadDefaultColoringDictionary();
    // A tree read from a file or an import, in the fixed shape (wrong types logged).
    static QVariantMap makeColoringDictionaryMutable(const QVariant &root);
    // The imported set laid over an existing one: keys the import lacks keep their values.
    static QVariantMap mergedSet(const QVariantMap &existing, const QVariantMap &imported);

    // Reads the files again (the launch does this once).
    void reload();
    const QVariantMap &coloringDictionary() const { return m_sets; }
    // Replaces the whole tree (brought into the fixed shape).
    void setColoringDictionary(const QVariant &root);

    // Set names in case-insensitive order (the menu's and the panes' order).
    QStringList setNames() const;
    bool hasSet(const QString &name) const { return m_sets.contains(name); }
    QVariantMap syntaxSet(const QString &name) const { return m_sets.value(name).toMap(); }
    // Adds or replaces a set (brought into the fixed shape).
    void setSyntaxSet(const QString &name, const QVariant &set);
    void removeSyntaxSet(const QString &name);
    // The rules of a set (empty for an unknown set).
    QVariantList ruleArray(const QString &name) const;

    std::optional<QString> coloringSyntaxNameFor(const QString &path) const;
    bool isContinous(const QString &name) const;
    std::optional<QVariantMap> completionDictionary(const QString &name) const;
    void setCompletionDictionary(const QString &name, const QVariantMap &dictionary);
    // The set's auto-index rows; nothing when the set has none of its own (or is unknown).
    std::optional<QVariantList> autoIndexRows(const QString &name) const;
    void setAutoIndexRows(const QString &name, const QVariantList &rows);

    // Counts every change of the tree, so readers can tell whether what they built is stale.
    quint64 revision() const { return m_revision; }

    // Writes the tree (XML, atomically); "Failed to save SyntaxColoring.plist." when it fails.
    bool saveColoringDictionary();
    // Deletes the user's file and loads the factory sets.
    void revertToDefault();

signals:
    void changed();

private:
    Vx5SyntaxColoringStore();
    void replaceTree(QVariantMap sets);
    void noteChange();

    QVariantMap m_sets;
    quint64 m_revision = 0;
};

// The colour of one of the names "redColor", "grayColor", "blueColor", "greenColor" and
// "blackColor" (exactly), else nothing.
std::optional<QColor> colorFromString(const QString &name);

// The application's settings: factory values registered at launch (never stored) under the
// values the user changed, which persist as an XML property list in the config folder.
// Used from the main thread.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // The editor's own settings, stored in "$XDG_CONFIG_HOME/Vellox X/Vellox X.plist";
    // saved when the application quits.
    static UserDefaults &standard();
    static QString standardStorePath();

    // Settings kept in the given file; the file is read now (a missing file is an empty store).
    explicit UserDefaults(const QString &storePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    QString storePath() const { return m_storePath; }

    // Adds to (and overrides keys of) the registration domain.
    void registerDefaults(const QVariantMap &values);
    QVariant registeredValue(const QString &key) const;
    QVariantMap registeredDefaults() const { return m_registered; }

    // The effective value: the user's value if any, else the registered one, else invalid.
    QVariant object(const QString &key) const;
    bool hasUserValue(const QString &key) const { return m_persistent.contains(key); }
    QVariantMap persistentDomain() const { return m_persistent; }
    QVariantMap dictionaryRepresentation() const;

    // Typed reads; a missing or mistyped value reads as the type's empty value.
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    quint64 unsignedIntegerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QDateTime dateForKey(const QString &key) const;

    // Stores a value. Nothing happens when it equals the current value; a value equal to the
    // registered one removes the user's value so the registered one shows through again.
    // Numbers compare by value (28 equals 28.0); a bool is no number. An invalid QVariant
    // removes the key. Returns whether the effective value changed.
    bool setObject(const QString &key, const QVariant &value);
    bool setBool(const QString &key, bool value) { return setObject(key, value); }
    bool setInteger(const QString &key, qint64 value) { return setObject(key, value); }
    bool setUnsignedInteger(const QString &key, quint64 value) { return setObject(key, value); }
    bool setDouble(const QString &key, double value) { return setObject(key, value); }
    bool setString(const QString &key, const QString &value) { return setObject(key, value); }
    bool setArray(const QString &key, const QVariantList &value) { return setObject(key, value); }
    bool setDictionary(const QString &key, const QVariantMap &value)
    {
        return setObject(key, value);
    }
    bool setData(const QString &key, const QByteArray &value) { return setObject(key, value); }
    bool setDate(const QString &key, const QDateTime &value) { return setObject(key, value); }
    // Removes the user's value; the registered value shows through again.
    bool removeObject(const QString &key);

    // A value for one scripted run: it wins over the user's and the registered value, is never
    // written to the store and announces no change. Removing it shows the stored value again.
    void setTransientObject(const QString &key, const QVariant &value);
    void removeTransientObject(const QString &key);
    bool hasTransientValue(const QString &key) const { return m_transient.contains(key); }

    // Writes the user's values when they changed since the last read or write (temporary file
    // + rename). Returns false when writing failed; the old file is then left intact.
    bool synchronize();
    bool hasUnsavedChanges() const { return m_dirty; }
    // When on, a change is saved at the end of the current event-loop turn.
    void setAutoSynchronize(bool on) { m_autoSynchronize = on; }

signals:
    // The effective value of key changed (set, removed, or newly registered under no user value).
    void changed(const QString &key);

private:
    void load();
    QVariant storedObject(const QString &key) const; // the user's or the registered value
    void noteChange(const QString &key);

    QString m_storePath;
    QVariantMap m_registered;
    QVariantMap m_persistent;
    QVariantMap m_transient;
    bool m_dirty = false;
    bool m_storeBroken = false; // the file on disk is kept until a real change replaces it
    bool m_autoSynchronize = false;
    bool m_syncScheduled = false;
};

// The user's defaults, the ones every part of the program reads and writes.
inline UserDefaults &defaults()
{
    return UserDefaults::standard();
}

} // namespace platform

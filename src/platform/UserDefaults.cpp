/*
 * Settings live in three layers that are searched in a fixed order: transient values, then the
 * user's values, then the registered factory values. The constructor reads the user's layer from
 * disk, and setObject and removeObject change it afterwards. Both end in noteChange, which marks
 * the store dirty, may queue a save and emits changed. synchronize writes the user's layer alone,
 * so factory and transient values stay out of the file. The typed reads all go through object and
 * differ only in how they treat a value of another type.
 */
#include "platform/UserDefaults.h"

#include "platform/MoveAside.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace platform {

UserDefaults &UserDefaults::standard()
{
    // Built once, on the first call, and never deleted, so no destructor runs during static
    // teardown; the last save depends on aboutToQuit instead.
    static UserDefaults *defaults = [] {
        auto *instance = new UserDefaults(standardStorePath());
        instance->setAutoSynchronize(true);
        // The quit hook is connected only if the application object already exists at the first
        // call, since this block does not run again.
        if (auto *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, instance,
                             [instance] { instance->synchronize(); });
        }
        return instance;
    }();
    return *defaults;
}

QString UserDefaults::standardStorePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Vellox X/Vellox X.plist");
}

UserDefaults::UserDefaults(const QString &storePath, QObject *parent)
    : QObject(parent), m_storePath(storePath)
{
    load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant value = PropertyList::normalized(it.value());
        // A value that cannot be normalized is skipped, and an earlier registration of the same
        // key stays in force.
        if (!value.isValid()) {
            qWarning("UserDefaults: factory value of \"%s\" has no property-list form; ignored",
                     qPrintable(it.key()));
            continue;
        }
        const bool differs = !PropertyList::isEqual(m_registered.value(it.key()), value);
        m_registered.insert(it.key(), value);
        // A user value hides the factory value, so replacing the latter under it changes nothing a
        // reader of the stored layers sees.
        if (differs && !m_persistent.contains(it.key()))
            emit changed(it.key());
    }
}

QVariant UserDefaults::registeredValue(const QString &key) const
{
    return m_registered.value(key);
}

QVariant UserDefaults::object(const QString &key) const
{
    if (const auto transient = m_transient.constFind(key); transient != m_transient.cend())
        return transient.value();
    return storedObject(key);
}

QVariant UserDefaults::storedObject(const QString &key) const
{
    const auto user = m_persistent.constFind(key);
    return user != m_persistent.cend() ? user.value() : m_registered.value(key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    // Each insert overwrites equal keys, so the order from weakest to strongest layer matters:
    // registered 12, user 14 and transient 20 give 20.
    QVariantMap all = m_registered;
    all.insert(m_persistent);
    all.insert(m_transient);
    return all;
}

void UserDefaults::setTransientObject(const QString &key, const QVariant &value)
{
    // A value without property-list form, an invalid QVariant included, clears the transient entry
    // instead of storing it.
    const QVariant normalized = PropertyList::normalized(value);
    if (normalized.isValid())
        m_transient.insert(key, normalized);
    else
        m_transient.remove(key);
}

void UserDefaults::removeTransientObject(const QString &key)
{
    m_transient.remove(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = object(key);
    // QVariant's own conversion would take "NO" for true, because it is neither empty, "0" nor
    // "false". Here text counts as true only as YES, true or a non-zero integer: " yes " and "2"
    // are true, "NO" and "0" are false.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = object(key);
    // The cast drops the fraction, 2.7 becoming 2, where QVariant's own conversion would round to
    // 3.
    if (value.typeId() == QMetaType::Double)
        return qint64(value.toDouble());
    return value.toLongLong();
}

quint64 UserDefaults::unsignedIntegerForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Double)
        return quint64(value.toDouble());
    return value.toULongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return object(key).toDouble();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = object(key);
    // The type is checked rather than converted: a stored number 5 reads as an empty string, not
    // "5". The array, dictionary, data and date reads work the same way.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

bool UserDefaults::setObject(const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return removeObject(key);
    const QVariant stored = PropertyList::normalized(value);
    if (!stored.isValid()) {
        qWarning("UserDefaults: a value of type %s cannot be stored under \"%s\"", value.typeName(),
                 qPrintable(key));
        return false;
    }
    constexpr auto byValue = PropertyList::Numbers::ByValue;
    // Compared with the stored layers and not with object(), so a transient value cannot make a
    // user's change look like no change.
    if (PropertyList::isEqual(stored, storedObject(key), byValue))
        return false;
    // With 12 registered and 14 set by the user, setting 12 drops the user's entry. The key then
    // follows the factory value again, even if a later registration changes it.
    if (m_registered.contains(key) &&
        PropertyList::isEqual(stored, m_registered.value(key), byValue))
        m_persistent.remove(key);
    else
        m_persistent.insert(key, stored);
    noteChange(key);
    return true;
}

bool UserDefaults::removeObject(const QString &key)
{
    // Without a user value there is nothing to drop, so no save is queued and no signal sent.
    if (!m_persistent.contains(key))
        return false;
    m_persistent.remove(key);
    noteChange(key);
    return true;
}

bool UserDefaults::synchronize()
{
    if (!m_dirty)
        return true;
    // The unreadable file is moved away before writing, or the new file would replace it. It may
    // have vanished since load(), hence the second test for existence.
    if (m_storeBroken && QFileInfo::exists(m_storePath)) {
        const std::optional<QString> aside = moveAside(m_storePath);
        if (!aside) {
            qWarning("UserDefaults: cannot move the damaged settings file %s aside; not saving",
                     qPrintable(m_storePath));
            // m_dirty stays set here and after a failed write, so a later call tries again.
            return false;
        }
        qWarning("UserDefaults: the damaged settings file was kept as %s", qPrintable(*aside));
    }
    QString error;
    if (!PropertyList::writeFile(m_storePath, m_persistent, PropertyListFormat::Xml, &error)) {
        qWarning("UserDefaults: settings not saved: %s", qPrintable(error));
        return false;
    }
    m_storeBroken = false;
    m_dirty = false;
    return true;
}

void UserDefaults::load()
{
    if (!QFileInfo::exists(m_storePath))
        return;
    const PropertyListReadResult result = PropertyList::readFile(m_storePath);
    // The root must be a dictionary; a file that parses to an array or a string is treated as
    // damaged too.
    if (result && result.value->typeId() == QMetaType::QVariantMap) {
        m_persistent = result.value->toMap();
        return;
    }
    qWarning("UserDefaults: settings file unreadable, starting from the factory settings: %s",
             qPrintable(result ? QStringLiteral("not a dictionary") : result.error));
    // m_dirty stays false, so a damaged file is not touched until a value really changes.
    m_storeBroken = true;
}

void UserDefaults::noteChange(const QString &key)
{
    m_dirty = true;
    // Several changes in one event-loop turn share a single queued save.
    if (m_autoSynchronize && !m_syncScheduled) {
        m_syncScheduled = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before saving, so that a change made afterwards can queue the next save even
            // if this one fails.
            m_syncScheduled = false;
            synchronize();
        });
    }
    // Emitted last, when the maps and flags are up to date, so a directly connected slot reads the
    // new value and may set other keys.
    emit changed(key);
}

} // namespace platform

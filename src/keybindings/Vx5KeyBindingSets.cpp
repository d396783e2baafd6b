/*
 * Keeps key-binding sets in the user defaults as a dictionary of named sets, each mapping a keyset
 * in hex to a text function or menu tag, beside the name of the current one. No current name
 * stands for the built-in set, which lives in static state shared by all instances. User sets are
 * not cached: reads decode them from the defaults, and edits change a decoded copy, write it back
 * and then post the change. Entries that fail decoding are left out, so the next edit of a set
 * also removes them from the defaults.
 */
#include "keybindings/Vx5KeyBindingSets.h"

#include "keybindings/Vx5KeysetConversion.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "views/KeyBindingFile.h"
#include "views/KeyBindingSource.h"
#include "views/TextFunctions.h"

#include <QFileInfo>
#include <QSet>

const QString Vx5KeyBindingSets::systemDefaultsName = QStringLiteral("System Defaults");
const QString Vx5KeyBindingSets::keyBindingSetDidChange =
    QStringLiteral("Vx5KeyBindingSetDidChangeNotification");
const QString Vx5KeyBindingSets::customKeyBindingsKey = settingskey::customKeyBindings;
const QString Vx5KeyBindingSets::currentNameKey = settingskey::currentKeyBindingName;

using views::KeyBindingDictionary;

namespace {
// merged is what callers get. It holds the text part alone until a menu part arrives, so the
// built-in set can be asked for at any time.
struct BuiltIn
{
    bool hasMenuPart = false;
    KeyBindingDictionary menuPart;
    KeyBindingDictionary merged;
};

// The static is filled on the first call, so later changes to the file show only after a restart.
const KeyBindingDictionary &textPart()
{
    static const KeyBindingDictionary part =
        views::KeyBindingFile::readTextBindings(views::KeyBindingFile::userFilePath());
    return part;
}

BuiltIn &builtIn()
{
    static BuiltIn state = [] {
        BuiltIn made;
        made.merged = textPart();
        return made;
    }();
    return state;
}

// Hex is tried first. It needs 8 or 16 characters, so it cannot be confused with a raw keyset of 2
// or 4: "00100073" becomes the two units 0x0010 and 0x0073.
std::optional<QString> keysetOfStoredKey(const QString &key)
{
    if (auto keyset = Vx5KeysetConversion::fromHex(key))
        return keyset;
    if (key.size() == 2 || key.size() == 4)
        return key; // a raw keyset, as binary property lists can carry
    return std::nullopt;
}

// Numbers become the decimal text that sets hold for menu tags. Other types give an empty string,
// which isBindableValue refuses.
QString valueOfStored(const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong)
        return QString::number(value.toLongLong());
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString describeEntry(const QString &key, const QVariant &value)
{
    const QString shownValue = value.typeId() == QMetaType::QString
                                   ? value.toString()
                                   : QString::fromLatin1(value.typeName());
    return QStringLiteral("%1 = %2").arg(key, shownValue);
}

// One bad entry does not spoil the set; it is skipped and, when dropped is given, described there.
// If a keyset is stored both raw and in hex, the entry later in key order wins.
KeyBindingDictionary decodeSet(const QVariantMap &stored, QStringList *dropped)
{
    KeyBindingDictionary set;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const std::optional<QString> keyset = keysetOfStoredKey(it.key());
        const QString value = valueOfStored(it.value());
        if (keyset && Vx5KeyBindingSets::isBindableValue(value))
            set.insert(*keyset, value);
        else if (dropped)
            dropped->append(describeEntry(it.key(), it.value()));
    }
    return set;
}

// Keysets can contain control characters, which XML does not allow, so the keys are written in
// hex.
QVariantMap encodeSet(const KeyBindingDictionary &set)
{
    QVariantMap stored;
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        stored.insert(Vx5KeysetConversion::toHex(it.key()), it.value());
    return stored;
}

// currentSet comes here on each lookup while the name is missing, so each name is logged once per
// run.
void logMissingSetOnce(const QString &name)
{
    static QSet<QString> logged;
    if (logged.contains(name))
        return;
    logged.insert(name);
    qWarning("Key-binding set \"%s\" is not stored; using \"System Defaults\"", qPrintable(name));
}
} // namespace

KeyBindingDictionary Vx5KeyBindingSets::builtInSet()
{
    return builtIn().merged;
}

bool Vx5KeyBindingSets::hasBuiltInMenuPart()
{
    return builtIn().hasMenuPart;
}

void Vx5KeyBindingSets::setBuiltInMenuPart(const KeyBindingDictionary &menuPart)
{
    BuiltIn &state = builtIn();
    if (state.hasMenuPart)
        return;
    // An empty menu part counts as taken too, so a later call cannot fill it in.
    state.hasMenuPart = true;
    state.menuPart = menuPart;
    state.merged = menuPart;
    // Inserted last so that it replaces menu entries: a keyset bound to "120" in the menu part and
    // to a text function here ends up with the text function.
    state.merged.insert(textPart());
}

void Vx5KeyBindingSets::installAsKeyBindingSource()
{
    builtIn(); // the key-binding file is read once, at launch
    // Each lookup builds a fresh object on the standard defaults, so the text views follow a
    // change of set without being told.
    views::KeyBindingSource::setProvider([] { return Vx5KeyBindingSets().currentSet(); });
}

// Only a reference is kept, so the defaults must outlive this object.
Vx5KeyBindingSets::Vx5KeyBindingSets(platform::UserDefaults &defaults) : m_defaults(defaults) {}

Vx5KeyBindingSets::Vx5KeyBindingSets() : m_defaults(platform::UserDefaults::standard()) {}

QString Vx5KeyBindingSets::currentName() const
{
    return m_defaults.stringForKey(currentNameKey);
}

KeyBindingDictionary Vx5KeyBindingSets::currentSet() const
{
    const QString name = currentName();
    if (name.isEmpty())
        return builtInSet();
    if (std::optional<KeyBindingDictionary> set = userSet(name))
        return *set;
    // The stored name is left alone: currentName still returns it, while removeKeyset and
    // addKeyset refuse to edit because userSet finds nothing.
    logMissingSetOnce(name);
    return builtInSet();
}

QStringList Vx5KeyBindingSets::userSetNames() const
{
    QStringList names = m_defaults.dictionaryForKey(customKeyBindingsKey).keys();
    names.sort();
    return names;
}

// An empty stored set is still a result, so callers must test the optional and not whether the
// dictionary is empty.
std::optional<KeyBindingDictionary> Vx5KeyBindingSets::userSet(const QString &name) const
{
    const QVariantMap sets = m_defaults.dictionaryForKey(customKeyBindingsKey);
    const auto found = sets.constFind(name);
    if (found == sets.constEnd() || found->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return decodeSet(found->toMap(), nullptr);
}

bool Vx5KeyBindingSets::chooseSet(const QString &name)
{
    if (name == systemDefaultsName || name.isEmpty()) {
        // The built-in set is made current by having no stored name, which is why its display name
        // is never written.
        m_defaults.removeObject(currentNameKey);
    } else {
        if (!userSet(name))
            return false;
        m_defaults.setString(currentNameKey, name);
    }
    postChange();
    return true;
}

bool Vx5KeyBindingSets::addNewSet(const KeyBindingDictionary &set, const QString &name)
{
    // The raw dictionary is checked, not userSet, so a name whose entry cannot be decoded still
    // counts as used and is not overwritten.
    if (name.isEmpty() || name == systemDefaultsName ||
        m_defaults.dictionaryForKey(customKeyBindingsKey).contains(name))
        return false;
    storeUserSet(name, set);
    m_defaults.setString(currentNameKey, name);
    postChange();
    return true;
}

bool Vx5KeyBindingSets::deleteCurrentSet()
{
    const QString name = currentName();
    if (name.isEmpty())
        return false;
    QVariantMap sets = m_defaults.dictionaryForKey(customKeyBindingsKey);
    // If the current name has no stored set this removes nothing, but the name is still cleared
    // and the change posted.
    sets.remove(name);
    m_defaults.setDictionary(customKeyBindingsKey, sets);
    m_defaults.removeObject(currentNameKey);
    postChange();
    return true;
}

// The name may be taken already; addNewSet is what refuses it.
QString Vx5KeyBindingSets::proposedCopyName() const
{
    const QString name = currentName();
    return platform::localizedString(QStringLiteral("Copy of %@"))
        .replace(QStringLiteral("%@"), name.isEmpty() ? systemDefaultsName : name);
}

QString Vx5KeyBindingSets::proposedExportFileName() const
{
    const QString name = currentName();
    return QStringLiteral("keybindings(%1).plist").arg(name.isEmpty() ? systemDefaultsName : name);
}

bool Vx5KeyBindingSets::exportCurrentSet(const QString &path, QString *error) const
{
    return platform::PropertyList::writeFile(path, encodeSet(currentSet()),
                                             platform::PropertyListFormat::Xml, error);
}

// Stores nothing: the caller passes the set to addNewSet under a name. Loading
// "keybindings(Mine).plist" proposes "keybindings(Mine)".
Vx5KeyBindingSets::LoadResult Vx5KeyBindingSets::loadSetFile(const QString &path)
{
    LoadResult result;
    result.proposedName = QFileInfo(path).completeBaseName();
    const platform::PropertyListReadResult read = platform::PropertyList::readFile(path);
    if (!read) {
        result.error = read.error;
        return result;
    }
    if (read.value->typeId() != QMetaType::QVariantMap) {
        result.error = QStringLiteral("The file holds no key-binding set.");
        return result;
    }
    // Dropped entries are no error, so a file with only unusable entries gives an empty set and an
    // empty error.
    result.set = decodeSet(read.value->toMap(), &result.dropped);
    for (const QString &entry : std::as_const(result.dropped))
        qWarning("Key-binding set %s: left out %s", qPrintable(path), qPrintable(entry));
    return result;
}

std::optional<QString> Vx5KeyBindingSets::boundValue(const QString &keyset) const
{
    const KeyBindingDictionary set = currentSet();
    const auto found = set.constFind(keyset);
    if (found == set.constEnd())
        return std::nullopt;
    return *found;
}

bool Vx5KeyBindingSets::removeKeyset(const QString &keyset)
{
    const QString name = currentName();
    std::optional<KeyBindingDictionary> set = name.isEmpty() ? std::nullopt : userSet(name);
    // An unbound keyset ends here, so nothing is written or posted for it.
    if (!set || !set->remove(keyset))
        return false;
    storeUserSet(name, *set);
    postChange();
    return true;
}

bool Vx5KeyBindingSets::addKeyset(const QString &keyset, const QString &value)
{
    const QString name = currentName();
    std::optional<KeyBindingDictionary> set = name.isEmpty() ? std::nullopt : userSet(name);
    if (!set || !isBindableValue(value) || (keyset.size() != 2 && keyset.size() != 4))
        return false;
    // Replaces an existing binding without asking; a caller that cares must check boundValue
    // first.
    set->insert(keyset, value);
    storeUserSet(name, *set);
    postChange();
    return true;
}

bool Vx5KeyBindingSets::isBindableValue(const QString &value)
{
    if (value.endsWith(QLatin1Char(':')))
        return views::TextFunctions::isTextFunction(value);
    bool ok = false;
    const int tag = value.toInt(&ok);
    // Comparing with the number written back allows one spelling per tag: "120" passes, while
    // "0120" and "+120" parse as 120 but differ from it.
    return ok && tag != 0 && value == QString::number(tag);
}

bool Vx5KeyBindingSets::storeUserSet(const QString &name, const KeyBindingDictionary &set)
{
    // The defaults hold all sets under one key, so the whole dictionary is read and written back
    // to keep the others.
    QVariantMap sets = m_defaults.dictionaryForKey(customKeyBindingsKey);
    sets.insert(name, encodeSet(set));
    return m_defaults.setDictionary(customKeyBindingsKey, sets);
}

// Call this after the defaults are written, because observers read the new state from there.
void Vx5KeyBindingSets::postChange() const
{
    platform::NotificationCenter::defaultCenter().post(keyBindingSetDidChange);
}

/*
 * Holds the list of encodings the user has enabled, as a copy in memory of an array in the user
 * defaults, and supplies the factory values for the encoding settings. The copy is read on first
 * use. Methods that change the list update the copy and then call noteEncodingListChange, which
 * stores it, asks the checklist to refresh and posts the notification. Encodings are stored as
 * plain numbers, with toVariantList and toEncodings converting each way.
 */
#include "fileio/Vx5EncodingManager.h"

#include "fileio/EncodingAdapter.h"
#include "fileio/EncodingSniffer.h"
#include "fileio/LineEndings.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace {

const QString enabledEncodingsKey = settingskey::enabledEncodings;
const QString listChangedNotification = QStringLiteral("EncodingsListChanged");
constexpr platform::StringEncoding systemDefaultEncoding = platform::StringEncodings::UTF8;

// Keeps the given order but drops numbers that have no Cocoa counterpart, so the result can be
// shorter than the input.
QList<platform::StringEncoding> cocoaNumbersOf(std::initializer_list<quint32> cfNumbers)
{
    QList<platform::StringEncoding> list;
    for (quint32 cf : cfNumbers) {
        const platform::StringEncoding cocoa =
            encodings::cocoaFromCF(platform::cfStringEncodingFromNumber(cf));
        if (cocoa != platform::NoEncoding)
            list.append(cocoa);
    }
    return list;
}

QVariantList toVariantList(const QList<platform::StringEncoding> &encodings)
{
    QVariantList list;
    for (platform::StringEncoding encoding : encodings)
        list.append(QVariant::fromValue<qulonglong>(platform::numberOf(encoding)));
    return list;
}

// Nothing is filtered here: a stored value that is not a number reads as 0 and still yields an
// entry.
QList<platform::StringEncoding> toEncodings(const QVariantList &list)
{
    QList<platform::StringEncoding> encodings;
    for (const QVariant &value : list)
        encodings.append(platform::stringEncodingFromNumber(quint32(value.toULongLong())));
    return encodings;
}

} // namespace

Vx5EncodingManager &Vx5EncodingManager::sharedInstance()
{
    // Made on the first call and held by pointer, so no destructor runs at exit, when the defaults
    // or the notification center might already be gone.
    static Vx5EncodingManager *shared = new Vx5EncodingManager(
        platform::UserDefaults::standard(), platform::NotificationCenter::defaultCenter());
    return *shared;
}

// Both references are kept, not copied, so the two objects must outlive the manager.
Vx5EncodingManager::Vx5EncodingManager(platform::UserDefaults &defaults,
                                       platform::NotificationCenter &center, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_center(center)
{
}

QList<platform::StringEncoding> Vx5EncodingManager::factoryEnabledEncodings()
{
    QList<platform::StringEncoding> list =
        cocoaNumbersOf({0x0100, 0x08000100, 0x0000, 0x0500, 0x0001, 0x0420, 0x0820, 0x0920});
    // Guarantees that the default encoding is enabled, without listing it twice if the conversion
    // above already gave it.
    if (!list.contains(systemDefaultEncoding))
        list.append(systemDefaultEncoding);
    return list;
}

QList<platform::StringEncoding> Vx5EncodingManager::factoryEnabledSniffers()
{
    // The same numbers as in factoryEnabledEncodings, less 0x0000 and 0x0500.
    return cocoaNumbersOf({0x0100, 0x08000100, 0x0001, 0x0420, 0x0820, 0x0920});
}

// The sniffer list, the default encoding and the alert switch are read back by
// DetectionSettings::fromUserDefaults, so keys and number formats must agree with it.
QVariantMap Vx5EncodingManager::factoryDefaults()
{
    return {
        {enabledEncodingsKey, toVariantList(factoryEnabledEncodings())},
        {settingskey::enabledSniffers, toVariantList(factoryEnabledSniffers())},
        {settingskey::sniffEncoding, true},
        {settingskey::alertNonDefaultEncoding, true},
        {settingskey::defaultEncodingValue,
         QVariant::fromValue<qulonglong>(platform::numberOf(systemDefaultEncoding))},
        {settingskey::defaultLineEndings, numberOf(LineEnding::LF)},
        {settingskey::convertYenToBackSlash, false},
        {settingskey::convertOverlineToTilde, false},
        {settingskey::convertFullWidthTilde, true},
        {settingskey::saveHtmlEncoding,
         QVariant::fromValue<qulonglong>(platform::numberOf(platform::StringEncodings::UTF8))},
        {settingskey::ignoreRichTextCommands, false},
        {settingskey::openHtmlAsRichText, false},
        {settingskey::openSimpleTextAsPlainText, false},
        {settingskey::openVellox4AsPlainText, false},
        {settingskey::workaroundArabicBug, false},
    };
}

QList<platform::StringEncoding> Vx5EncodingManager::allAvailableStringEncodings()
{
    QList<platform::StringEncoding> list;
    for (platform::CFStringEncoding cf : encodings::availableCFEncodings()) {
        const platform::StringEncoding cocoa = encodings::cocoaFromCF(cf);
        // An encoding without a display name is left out, as the user could not tell what it is in
        // a list.
        if (platform::numberOf(cocoa) != 0 && !encodings::displayName(cocoa).isEmpty())
            list.append(cocoa);
    }
    return list;
}

QList<platform::StringEncoding> Vx5EncodingManager::allAvailableSniffers()
{
    QList<platform::StringEncoding> list;
    // A fresh sniffer on which enableRows is not called: its rows are listed without regard to the
    // user's settings.
    const EncodingSniffer sniffer;
    for (const SnifferRow &row : sniffer.rows()) {
        const platform::StringEncoding cocoa =
            encodings::cocoaFromCF(platform::cfStringEncodingFromNumber(row.encoding));
        if (platform::numberOf(cocoa) != 0 && !encodings::displayName(cocoa).isEmpty())
            list.append(cocoa);
    }
    return list;
}

void Vx5EncodingManager::loadListIfNeeded()
{
    // A flag rather than a test for an empty list, since clearAll makes an empty list a valid
    // choice.
    if (!m_loaded)
        reloadList();
}

void Vx5EncodingManager::reloadList()
{
    m_enabledEncodings = toEncodings(m_defaults.arrayForKey(enabledEncodingsKey));
    m_loaded = true;
}

QList<platform::StringEncoding> Vx5EncodingManager::enabledEncodings()
{
    loadListIfNeeded();
    return m_enabledEncodings;
}

void Vx5EncodingManager::noteEncodingListChange(bool store, bool updateList, bool postNotification)
{
    // Storing comes first, so that whoever reacts to the signal or the notification by reading the
    // defaults finds the new list.
    if (store)
        m_defaults.setArray(enabledEncodingsKey, toVariantList(m_enabledEncodings));
    if (updateList)
        emit checklistNeedsRefresh();
    if (postNotification)
        m_center.post(listChangedNotification);
}

void Vx5EncodingManager::encodingsListChanged(
    const QList<platform::StringEncoding> &checkedEncodings)
{
    m_enabledEncodings.clear();
    for (platform::StringEncoding encoding : checkedEncodings) {
        if (encoding != platform::NoEncoding)
            m_enabledEncodings.append(encoding);
    }
    // Without this, the next enabledEncodings call on a manager not yet loaded would read the
    // defaults over the list just set.
    m_loaded = true;
    noteEncodingListChange(true, true, true);
}

void Vx5EncodingManager::clearAll()
{
    m_enabledEncodings.clear();
    m_loaded = true;
    noteEncodingListChange(true, true, true);
}

void Vx5EncodingManager::selectAll()
{
    // Replaces the list instead of adding to it, so entries that are not available disappear.
    m_enabledEncodings = allAvailableStringEncodings();
    m_loaded = true;
    noteEncodingListChange(true, true, true);
}

void Vx5EncodingManager::revertToDefaultEncodings()
{
    // The key must go before reloadList reads it. The store argument below is false because
    // writing the reloaded list would create the key again.
    m_defaults.removeObject(enabledEncodingsKey);
    reloadList();
    noteEncodingListChange(false, true, true);
}

void Vx5EncodingManager::addEncodingToList(platform::StringEncoding encoding)
{
    if (encoding == platform::NoEncoding)
        return;
    // Starts from the stored list, so a change made to the defaults by other means is kept and not
    // overwritten by an outdated copy.
    reloadList();
    m_enabledEncodings.append(encoding);
    noteEncodingListChange(true, true, true);
}

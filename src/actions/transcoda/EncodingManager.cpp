/*
 * Keeps the list of enabled encodings, fills pop-up buttons from it and shows the panel for
 * editing it. The list is read from the defaults on first need, or built from a factory table when
 * none was saved. Every change sets m_encodings and then goes through noteEncodingListChange,
 * which saves, refreshes the panel and posts a notice as its flags ask.
 */
#include "actions/transcoda/EncodingManager.h"

#include "actions/kit/ActionsConfig.h"
#include "actions/transcoda/EncodingPopUpButton.h"
#include "actions/transcoda/EncodingsPanel.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QVariantList>

#include <langinfo.h>

namespace transcoda {

namespace {
// Numbers for cfStringEncodingFromNumber; their order here is the order of the factory list.
constexpr quint32 factoryCFEncodings[] = {0x100, 0x08000100, 0, 0x500, 1, 0xA01, 2, 3, 0x19, 0x632};

// Stores each encoding as its number, the form loadIfNeeded reads back.
QVariantList variantListOf(const QList<platform::StringEncoding> &encodings)
{
    QVariantList list;
    for (platform::StringEncoding encoding : encodings)
        list.append(QVariant::fromValue<qulonglong>(platform::numberOf(encoding)));
    return list;
}

// The character set name of the process's locale, such as "UTF-8", looked up as an IANA name;
// nullopt when the platform table does not have it.
std::optional<platform::StringEncoding> localeEncoding()
{
    const platform::EncodingInfo *info =
        platform::Encodings::infoForIanaName(QString::fromLatin1(nl_langinfo(CODESET)));
    if (!info)
        return std::nullopt;
    return info->encoding;
}
} // namespace

EncodingManager &EncodingManager::sharedInstance()
{
    // hostDefaults() finishes its own static before this one is constructed, so the manager is
    // destroyed first and its reference to the defaults stays valid.
    static EncodingManager manager(actions::hostDefaults(),
                                   platform::NotificationCenter::defaultCenter());
    return manager;
}

EncodingManager::EncodingManager(platform::UserDefaults &defaults,
                                 platform::NotificationCenter &center, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_center(center)
{
}

EncodingManager::~EncodingManager()
{
    // The manager owns the panel; the pointer is null when none was shown, and deleting null does
    // nothing.
    delete m_panel.data();
}

QList<platform::StringEncoding> EncodingManager::allAvailableStringEncodings()
{
    QList<platform::StringEncoding> list;
    for (const platform::EncodingInfo &info : platform::Encodings::available()) {
        // Entries with number 0 or an empty name are left out.
        if (platform::numberOf(info.encoding) != 0 && *info.name)
            list.append(info.encoding);
    }
    return list;
}

QList<platform::StringEncoding> EncodingManager::factoryEncodings()
{
    QList<platform::StringEncoding> list;
    for (quint32 cf : factoryCFEncodings) {
        const platform::StringEncoding encoding =
            platform::Encodings::stringEncoding(platform::cfStringEncodingFromNumber(cf));
        // Table entries with no counterpart on this platform drop out, so the list can be shorter
        // than the table.
        if (encoding != platform::NoEncoding && platform::Encodings::isAvailable(encoding))
            list.append(encoding);
    }
    // The locale's encoding goes last, and only when the table did not already supply it, so it is
    // not listed twice.
    if (const std::optional<platform::StringEncoding> locale = localeEncoding();
        locale && !list.contains(*locale))
        list.append(*locale);
    return list;
}

QString EncodingManager::englishNameOfEncoding(platform::StringEncoding encoding)
{
    return platform::Encodings::name(encoding);
}

void EncodingManager::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString key = QString::fromLatin1(encodingsKey);
    // This tells "never saved" from "saved empty": after clearAll the stored list is empty and
    // stays so, instead of falling back to the factory list.
    if (!m_defaults.hasUserValue(key)) {
        m_encodings = factoryEncodings();
        return;
    }
    m_encodings.clear();
    for (const QVariant &each : m_defaults.arrayForKey(key)) {
        bool ok = false;
        const platform::StringEncoding encoding =
            platform::stringEncodingFromNumber(quint32(each.toULongLong(&ok)));
        // A stored entry that does not convert to a number is dropped and the rest are kept.
        if (ok)
            m_encodings.append(encoding);
    }
}

QList<platform::StringEncoding> EncodingManager::enabledEncodings()
{
    loadIfNeeded();
    return m_encodings;
}

void EncodingManager::setupPopUp(EncodingPopUpButton &popUp, qint64 selectedEncoding,
                                 bool withDefaultEntry)
{
    QList<platform::StringEncoding> encodings = enabledEncodings();
    const platform::StringEncoding selected =
        platform::stringEncodingFromNumber(quint32(selectedEncoding));
    // Without this a selected encoding that is not enabled would have no entry to show. Only the
    // local copy grows, so m_encodings stays as it was.
    if (!withDefaultEntry && selectedEncoding != noEncodingTag && !encodings.contains(selected))
        encodings.append(selected); // shown, not stored
    popUp.rebuild(encodings, withDefaultEntry, selected);
}

EncodingsPanel *EncodingManager::panel() const
{
    return m_panel;
}

void EncodingManager::showPanel()
{
    // The panel is made once and reused; raise and activateWindow bring one that is already open
    // to the front.
    if (!m_panel)
        m_panel = new EncodingsPanel(*this);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void EncodingManager::encodingListChanged(const QList<platform::StringEncoding> &checkedEncodings)
{
    // Marks the list as loaded; otherwise the next loadIfNeeded would replace the new m_encodings
    // with one read from the defaults.
    loadIfNeeded();
    m_encodings = checkedEncodings;
    // The second flag is false, so the panel's check boxes are left alone; clearAll and selectAll
    // pass true to have them follow.
    noteEncodingListChange(true, false, true);
}

void EncodingManager::clearAll()
{
    loadIfNeeded();
    m_encodings.clear();
    noteEncodingListChange(true, true, true);
}

void EncodingManager::selectAll()
{
    loadIfNeeded();
    m_encodings = allAvailableStringEncodings();
    noteEncodingListChange(true, true, true);
}

void EncodingManager::revertToDefault()
{
    // With the key gone and m_loaded reset, loadIfNeeded takes the factory branch again. Nothing
    // is saved afterwards, since that would turn the factory list into a user value and a later
    // locale change would no longer reach it.
    m_defaults.removeObject(QString::fromLatin1(encodingsKey));
    m_defaults.synchronize();
    m_loaded = false;
    loadIfNeeded();
    noteEncodingListChange(false, true, true);
}

// The notice comes last, so that observers find the defaults and the panel already up to date.
void EncodingManager::noteEncodingListChange(bool save, bool updateList, bool postNotification)
{
    if (save) {
        m_defaults.setArray(QString::fromLatin1(encodingsKey), variantListOf(m_encodings));
        m_defaults.synchronize();
    }
    if (updateList && m_panel)
        m_panel->updateCheckBoxes(m_encodings);
    if (postNotification)
        m_center.post(QString::fromLatin1(encodingsListChangedNotice));
}

} // namespace transcoda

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
constexpr quint32 factoryCFEncodings[] = {0x100, 0x08000100, 0, 0x500, 1, 0xA01, 2, 3, 0x19, 0x632};

QVariantList variantListOf(const QList<quint32> &encodings)
{
    QVariantList list;
    for (quint32 encoding : encodings)
        list.append(QVariant::fromValue<qulonglong>(encoding));
    return list;
}

std::optional<quint32> localeEncoding()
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
    delete m_panel.data();
}

QList<quint32> EncodingManager::allAvailableStringEncodings()
{
    QList<quint32> list;
    for (const platform::EncodingInfo &info : platform::Encodings::available()) {
        if (info.encoding != 0 && *info.name)
            list.append(info.encoding);
    }
    return list;
}

QList<quint32> EncodingManager::factoryEncodings()
{
    QList<quint32> list;
    for (quint32 cf : factoryCFEncodings) {
        const quint32 encoding =
            platform::Encodings::stringEncoding(platform::cfStringEncodingFromNumber(cf));
        if (encoding != platform::NoEncoding && platform::Encodings::isAvailable(encoding))
            list.append(encoding);
    }
    if (const std::optional<quint32> locale = localeEncoding(); locale && !list.contains(*locale))
        list.append(*locale);
    return list;
}

QString EncodingManager::englishNameOfEncoding(quint32 encoding)
{
    return platform::Encodings::name(encoding);
}

void EncodingManager::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString key = QString::fromLatin1(encodingsKey);
    if (!m_defaults.hasUserValue(key)) {
        m_encodings = factoryEncodings();
        return;
    }
    m_encodings.clear();
    for (const QVariant &each : m_defaults.arrayForKey(key)) {
        bool ok = false;
        const quint32 encoding = quint32(each.toULongLong(&ok));
        if (ok)
            m_encodings.append(encoding);
    }
}

QList<quint32> EncodingManager::enabledEncodings()
{
    loadIfNeeded();
    return m_encodings;
}

void EncodingManager::setupPopUp(EncodingPopUpButton &popUp, qint64 selectedEncoding,
                                 bool withDefaultEntry)
{
    QList<quint32> encodings = enabledEncodings();
    if (!withDefaultEntry && selectedEncoding != noEncodingTag &&
        !encodings.contains(quint32(selectedEncoding)))
        encodings.append(quint32(selectedEncoding)); // shown, not stored
    popUp.rebuild(encodings, withDefaultEntry, quint32(selectedEncoding));
}

EncodingsPanel *EncodingManager::panel() const
{
    return m_panel;
}

void EncodingManager::showPanel()
{
    if (!m_panel)
        m_panel = new EncodingsPanel(*this);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void EncodingManager::encodingListChanged(const QList<quint32> &checkedEncodings)
{
    loadIfNeeded();
    m_encodings = checkedEncodings;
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
    m_defaults.removeObject(QString::fromLatin1(encodingsKey));
    m_defaults.synchronize();
    m_loaded = false;
    loadIfNeeded();
    noteEncodingListChange(false, true, true);
}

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

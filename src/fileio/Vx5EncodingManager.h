// The user's list of offered encodings (Vx5EnabledEncodings), the factory lists of offered and
// detected encodings, and the notification "EncodingsListChanged" by which every encoding menu
// rebuilds itself. The customise panel shows this model and calls its changes.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace platform {
class NotificationCenter;
class UserDefaults;
} // namespace platform

class Vx5EncodingManager : public QObject
{
    Q_OBJECT
public:
    static Vx5EncodingManager &sharedInstance();
    Vx5EncodingManager(platform::UserDefaults &defaults, platform::NotificationCenter &center,
                       QObject *parent = nullptr);

    // Factory values: offered encodings (Unicode, UTF-8, Mac Roman, Windows Latin 1, Mac
    // Japanese, Shift JIS, ISO-2022-JP, EUC-JP, then the system default when missing) and the
    // detected ones (the first two and the four Japanese), as Cocoa numbers.
    static QList<platform::StringEncoding> factoryEnabledEncodings();
    static QList<platform::StringEncoding> factoryEnabledSniffers();
    // The factory values of every encoding setting, for registering at launch.
    static QVariantMap factoryDefaults();

    // Every encoding the editor has a codec for, in menu order (the Unicode family first).
    static QList<platform::StringEncoding> allAvailableStringEncodings();
    // The rows of the detection table, in table order, that the editor has a codec for.
    static QList<platform::StringEncoding> allAvailableSniffers();

    // The offered list, loaded from the defaults on first use.
    QList<platform::StringEncoding> enabledEncodings();

    // The panel's changes; each stores the list, asks the panel to refresh and posts
    // "EncodingsListChanged" (the revert removes the key instead of storing it).
    void encodingsListChanged(const QList<platform::StringEncoding> &checkedEncodings);
    void clearAll();
    void selectAll();
    void revertToDefaultEncodings();
    void addEncodingToList(platform::StringEncoding encoding);

    void noteEncodingListChange(bool store, bool updateList, bool postNotification);

signals:
    // The panel's checklist should show enabledEncodings() again.
    void checklistNeedsRefresh();

private:
    void loadListIfNeeded();
    void reloadList();

    platform::UserDefaults &m_defaults;
    platform::NotificationCenter &m_center;
    QList<platform::StringEncoding> m_enabledEncodings;
    bool m_loaded = false;
};

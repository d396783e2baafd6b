// The action's own list of offered encodings ("Encodings" in the host's defaults, absent for the
// factory list), the pop-ups that offer it and the panel that customises it. Every change is
// stored, shown in the panel and announced with "EncodingsListChanged", on which every pop-up
// of the process rebuilds.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {
class NotificationCenter;
class UserDefaults;
} // namespace platform

namespace transcoda {

inline constexpr char encodingsKey[] = "Encodings";
inline constexpr char encodingsListChangedNotice[] = "EncodingsListChanged";
// The tag of the separator, "Automatic" and "Customize Encodings List...".
inline constexpr int noEncodingTag = -1;

class EncodingPopUpButton;
class EncodingsPanel;

class EncodingManager : public QObject
{
    Q_OBJECT
public:
    static EncodingManager &sharedInstance();
    EncodingManager(platform::UserDefaults &defaults, platform::NotificationCenter &center,
                    QObject *parent = nullptr);
    ~EncodingManager() override;

    // Every encoding the platform layer converts, in its list order.
    static QList<platform::StringEncoding> allAvailableStringEncodings();
    // The ten factory encodings the platform layer converts, then the locale's when missing.
    static QList<platform::StringEncoding> factoryEncodings();
    // The unlocalized name the editor's scripting accepts.
    static QString englishNameOfEncoding(platform::StringEncoding encoding);

    QList<platform::StringEncoding> enabledEncodings();
    platform::NotificationCenter &notificationCenter() { return m_center; }

    void setupPopUp(EncodingPopUpButton &popUp, qint64 selectedEncoding, bool withDefaultEntry);

    // The list panel, made on first use and brought to the front.
    void showPanel();
    EncodingsPanel *panel() const;

    // The panel's changes.
    void encodingListChanged(const QList<platform::StringEncoding> &checkedEncodings);
    void clearAll();
    void selectAll();
    void revertToDefault();
    void noteEncodingListChange(bool save, bool updateList, bool postNotification);

private:
    void loadIfNeeded();

    platform::UserDefaults &m_defaults;
    platform::NotificationCenter &m_center;
    QList<platform::StringEncoding> m_encodings;
    bool m_loaded = false;
    QPointer<EncodingsPanel> m_panel;
};

} // namespace transcoda

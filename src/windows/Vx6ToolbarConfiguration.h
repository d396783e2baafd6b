// The one configuration every document window's toolbar shows: which items, in which order,
// and the size mode, kept in the user defaults under the toolbar's identifier so that a change
// made in one window reaches all of them (each window listens to UserDefaults::changed).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;

namespace platform {
class UserDefaults;
}

class Vx6ToolbarConfiguration
{
public:
    static const QString kToolbarIdentifier; // "Vx5 Document Toolbar Identifier"
    static const QString kItemIdentifiersKey;
    static const QString kSizeModeKey;
    static const QString kDisplayModeKey;

    // Size modes: 0 default, 1 regular, 2 small. Display mode 2 is icons only.
    enum SizeMode { SizeModeDefault = 0, SizeModeRegular = 1, SizeModeSmall = 2 };

    explicit Vx6ToolbarConfiguration(platform::UserDefaults &defaults);

    static QStringList defaultItemIdentifiers();
    static QStringList allowedItemIdentifiers();
    // The plug-ins' items: the host sets both; the identifiers join the allowed ones and each
    // item is a plug-in's action, shown with its text, tip and icon and triggered on a click.
    static std::function<void(QStringList &)> &pluginIdentifiers();
    static std::function<void(QHash<QString, QAction *> &)> &pluginItems();
    // The plug-ins' action for the identifier; nullptr for the editor's own items.
    static QAction *pluginAction(const QString &identifier);
    // Spaces, separators and the flexible space may stand in the toolbar more than once.
    static bool isRepeatable(const QString &identifier);

    // The stored items (unknown identifiers dropped), or the default set.
    QStringList itemIdentifiers() const;
    // The stored size mode; a stored or missing 0 reads as small.
    int sizeMode() const;
    bool isStored() const;

    void setItemIdentifiers(const QStringList &identifiers);
    void setSizeMode(int mode);
    // Forgets the stored configuration: the default set in small size.
    void reset();

    // Editing steps of the customise dialog on a list of identifiers.
    static QStringList inserted(QStringList list, const QString &identifier, int index);
    static QStringList removed(QStringList list, int index);
    static QStringList moved(QStringList list, int from, int to);

private:
    void store(const QStringList &identifiers, int sizeMode);

    platform::UserDefaults &m_defaults;
};

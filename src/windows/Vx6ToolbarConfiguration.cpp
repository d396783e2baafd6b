/*
 * Keeps the toolbar's items, size mode and display mode together as one dictionary in the user
 * defaults. Nothing is cached here, so short-lived objects made in different places read the same
 * state. Each setter replaces one part and reads the other back through the public getter before
 * store writes them together. The static list steps only work on copies; their result takes effect
 * once it is passed to setItemIdentifiers.
 */
#include "windows/Vx6ToolbarConfiguration.h"

#include "platform/UserDefaults.h"
#include "windows/Vx6ToolbarIdentifiers.h"

#include <QVariantMap>

namespace ids = Vx6ToolbarIdentifiers;

const QString Vx6ToolbarConfiguration::kToolbarIdentifier =
    QStringLiteral("Vx5 Document Toolbar Identifier");
const QString Vx6ToolbarConfiguration::kItemIdentifiersKey = QStringLiteral("TB Item Identifiers");
const QString Vx6ToolbarConfiguration::kSizeModeKey = QStringLiteral("TB Size Mode");
const QString Vx6ToolbarConfiguration::kDisplayModeKey = QStringLiteral("TB Display Mode");

Vx6ToolbarConfiguration::Vx6ToolbarConfiguration(platform::UserDefaults &defaults)
    : m_defaults(defaults)
{
}

QStringList Vx6ToolbarConfiguration::defaultItemIdentifiers()
{
    // Each of these must also be in allowedItemIdentifiers: once this set has been stored, a later
    // read drops whatever is not allowed.
    return {ids::FontMenu,      ids::CharSizeMenu, ids::CharColorMenu,
            ids::FlexibleSpace, ids::SearchDoc,    ids::ShowDocInfo};
}

QStringList Vx6ToolbarConfiguration::allowedItemIdentifiers()
{
    QStringList allowed{
        ids::SaveDoc,       ids::ShowFindPanel, ids::ShowFonts,     ids::ShowColors,
        ids::CharSizeMenu,  ids::FontMenu,      ids::CharColorMenu, ids::Encodings,
        ids::LineEndings,   ids::Kerning,       ids::Baseline,      ids::Script,
        ids::Invisibles,    ids::ViewMode,      ids::DocWidth,      ids::MarkerMenu,
        ids::Location,      ids::RulerGauge,    ids::SearchDoc,     ids::ReplaceDoc,
        ids::Browsers,      ids::FileDrawer,    ids::ShowDocInfo,   ids::ShowBookMarks,
        ids::AddBookmark,   ids::AutoIndex,     ids::Print,         ids::Customize,
        ids::FlexibleSpace, ids::Space,         ids::Separator};
    // The hook gets the whole list by reference, after the built-in identifiers are in it, so
    // plug-in items normally follow them in the palette.
    if (const auto &plugins = pluginIdentifiers())
        plugins(allowed);
    return allowed;
}

// Returned by reference so that the host can assign it; the local static is built on first use,
// whatever the start-up order.
std::function<void(QStringList &)> &Vx6ToolbarConfiguration::pluginIdentifiers()
{
    static std::function<void(QStringList &)> hook;
    return hook;
}

std::function<void(QHash<QString, QAction *> &)> &Vx6ToolbarConfiguration::pluginItems()
{
    static std::function<void(QHash<QString, QAction *> &)> hook;
    return hook;
}

QAction *Vx6ToolbarConfiguration::pluginAction(const QString &identifier)
{
    QHash<QString, QAction *> items;
    if (const auto &plugins = pluginItems())
        plugins(items);
    return items.value(identifier);
}

bool Vx6ToolbarConfiguration::isRepeatable(const QString &identifier)
{
    return identifier == ids::FlexibleSpace || identifier == ids::Space ||
           identifier == ids::Separator;
}

bool Vx6ToolbarConfiguration::isStored() const
{
    return m_defaults.hasUserValue(kToolbarIdentifier);
}

QStringList Vx6ToolbarConfiguration::itemIdentifiers() const
{
    const QVariantMap stored = m_defaults.dictionaryForKey(kToolbarIdentifier);
    // Only a missing key gives the default set; a stored empty list stays an empty toolbar.
    if (!stored.contains(kItemIdentifiersKey))
        return defaultItemIdentifiers();
    const QStringList allowed = allowedItemIdentifiers();
    QStringList list;
    for (const QVariant &value : stored.value(kItemIdentifiersKey).toList()) {
        const QString identifier = value.toString();
        if (!allowed.contains(identifier))
            continue;
        // The first of several equal items wins: Font, Space, Font, Space is read as Font, Space,
        // Space.
        if (!isRepeatable(identifier) && list.contains(identifier))
            continue;
        list.append(identifier);
    }
    return list;
}

int Vx6ToolbarConfiguration::sizeMode() const
{
    const qint64 mode =
        m_defaults.dictionaryForKey(kToolbarIdentifier).value(kSizeModeKey).toLongLong();
    // Any value but 1 reads as small, so 0, 7 or text that is no number all give 2.
    return mode == SizeModeRegular ? SizeModeRegular : SizeModeSmall;
}

void Vx6ToolbarConfiguration::setItemIdentifiers(const QStringList &identifiers)
{
    store(identifiers, sizeMode());
}

void Vx6ToolbarConfiguration::setSizeMode(int mode)
{
    // With nothing stored yet, this also writes the default items, and isStored is true from then
    // on.
    store(itemIdentifiers(), mode == SizeModeRegular ? SizeModeRegular : SizeModeSmall);
}

void Vx6ToolbarConfiguration::reset()
{
    m_defaults.removeObject(kToolbarIdentifier);
}

void Vx6ToolbarConfiguration::store(const QStringList &identifiers, int sizeMode)
{
    QVariantList list;
    for (const QString &identifier : identifiers)
        list.append(identifier);
    m_defaults.setDictionary(kToolbarIdentifier, {{kItemIdentifiersKey, list},
                                                  {kSizeModeKey, qint64(sizeMode)},
                                                  {kDisplayModeKey, qint64(2)}});
}

QStringList Vx6ToolbarConfiguration::inserted(QStringList list, const QString &identifier,
                                              int index)
{
    // The old place is given up before the index is clamped: putting the first of three items at 3
    // leaves two, clamps to 2 and appends it.
    if (!isRepeatable(identifier) && list.contains(identifier))
        list.removeAll(identifier);
    list.insert(std::clamp(index, 0, int(list.size())), identifier);
    return list;
}

QStringList Vx6ToolbarConfiguration::removed(QStringList list, int index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    return list;
}

QStringList Vx6ToolbarConfiguration::moved(QStringList list, int from, int to)
{
    if (from < 0 || from >= list.size())
        return list;
    // The check above rules out an empty list, so the upper bound is at least 0, as std::clamp
    // needs.
    list.move(from, std::clamp(to, 0, int(list.size()) - 1));
    return list;
}

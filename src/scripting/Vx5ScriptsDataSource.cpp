/*
 * Holds one script list as a two-column tree model, title and shortcut, and keeps its property
 * list file in step. An entry is a list of four values: title, key, modifier mask, and a script
 * name or, for a group, a nested list. reload() turns entries into rows whose title item carries
 * all four values in data roles, and scripts() rebuilds the nested list from those roles. The
 * editing methods change the rows first and then call updatePlist(), which writes the whole list
 * and refreshes the macro menus.
 */
#include "scripting/Vx5ScriptsDataSource.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/PropertyList.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptRunner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
// Qt::UserRole itself holds the stored title, which can differ from the text shown: a separator
// shows dashes but stores an empty title. All roles sit on the title item, none on the shortcut
// item.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kMaskRole = Qt::UserRole + 2;
constexpr int kScriptRole = Qt::UserRole + 3;
constexpr int kGroupRole = Qt::UserRole + 4;

// Counts the entries naming a script at any depth: a list with one entry for a.js and a group
// holding another gives 2.
int countIn(const QVariantList &list, const QString &name)
{
    int count = 0;
    for (const QVariant &each : list) {
        const QVariant script = each.toList().value(3);
        if (script.typeId() == QMetaType::QVariantList)
            count += countIn(script.toList(), name);
        else if (script.toString() == name)
            ++count;
    }
    return count;
}

// Searches depth first and returns the title of the first match, without its mnemonic mark, so
// "&Save" comes back as "Save" and can be compared with an entry's title.
std::optional<QString> searchShortcut(const QMenu *menu, const QKeySequence &sequence)
{
    for (const QAction *item : menu->actions()) {
        if (item->menu()) {
            if (auto found = searchShortcut(item->menu(), sequence))
                return found;
        } else if (!item->isSeparator() && item->shortcuts().contains(sequence)) {
            return item->text().remove(QLatin1Char('&'));
        }
    }
    return std::nullopt;
}
} // namespace

Vx5ScriptsDataSource::Vx5ScriptsDataSource(bool context, QObject *parent)
    : QStandardItemModel(parent), m_context(context)
{
    reload();
    // A title edited in place: an empty one is refused, any other stored at once.
    connect(this, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Skips the shortcut column, titles that have not changed, and separators, whose stored
        // title is empty. The first test also ends the recursion: setText() and setData() below
        // emit itemChanged again, but by then text and stored title agree.
        if (item->column() != 0 || item->text() == item->data(Qt::UserRole).toString() ||
            item->data(Qt::UserRole).toString().isEmpty())
            return;
        if (item->text().isEmpty()) {
            platform::Alert::beep();
            item->setText(item->data(Qt::UserRole).toString());
            return;
        }
        item->setData(item->text(), Qt::UserRole);
        updatePlist();
    });
}

void Vx5ScriptsDataSource::reload()
{
    clear();
    // clear() drops the headers along with the rows, so they are set again on each reload.
    setHorizontalHeaderLabels({platform::localized("Title"), platform::localized("Shortcut")});
    appendEntries(invisibleRootItem(), Vx5ScriptMenus::readList(m_context));
}

// Builds the two cells for an entry. They get their data before joining the model, so itemChanged
// does not fire for it. Values missing from a short entry read as empty or 0.
QList<QStandardItem *> Vx5ScriptsDataSource::rowFor(const QVariantList &entry) const
{
    const QString title = entry.value(0).toString();
    auto *titleItem = new QStandardItem(title.isEmpty() ? QStringLiteral("----------") : title);
    titleItem->setData(entry.value(1).toString(), kKeyRole);
    titleItem->setData(entry.value(2).toUInt(), kMaskRole);
    // The type of the fourth value decides, not its content, so a group without entries is still a
    // group.
    const bool group = entry.value(3).typeId() == QMetaType::QVariantList;
    titleItem->setData(group, kGroupRole);
    titleItem->setData(group ? QString() : entry.value(3).toString(), kScriptRole);
    titleItem->setEditable(!title.isEmpty());
    titleItem->setDropEnabled(group);
    titleItem->setData(title, Qt::UserRole);
    auto *shortcutItem =
        new QStandardItem(shortcutText(entry.value(1).toString(), entry.value(2).toUInt()));
    shortcutItem->setEditable(false);
    shortcutItem->setDropEnabled(false);
    return {titleItem, shortcutItem};
}

void Vx5ScriptsDataSource::appendEntries(QStandardItem *parent, const QVariantList &entries)
{
    for (const QVariant &each : entries) {
        const QVariantList entry = each.toList();
        QList<QStandardItem *> row = rowFor(entry);
        // The model owns the items from here on; the pointer in row stays valid for adding the
        // children.
        parent->appendRow(row);
        if (entry.value(3).typeId() == QMetaType::QVariantList)
            appendEntries(row.first(), entry.value(3).toList());
    }
}

QModelIndex Vx5ScriptsDataSource::insertEntry(QStandardItem *parent, int row,
                                              const QVariantList &entry)
{
    // A row that is negative or past the end means append, which insertEntryAfter() uses by
    // passing -1.
    if (row < 0 || row > parent->rowCount())
        row = parent->rowCount();
    QList<QStandardItem *> items = rowFor(entry);
    parent->insertRow(row, items);
    if (entry.value(3).typeId() == QMetaType::QVariantList)
        appendEntries(items.first(), entry.value(3).toList());
    return items.first()->index();
}

// The new entry becomes the next sibling: after row 2 it lands in row 3 of the same parent. After
// a group it follows the group and does not go inside. An invalid index appends at the top level.
QModelIndex Vx5ScriptsDataSource::insertEntryAfter(const QModelIndex &after,
                                                   const QVariantList &entry)
{
    if (!after.isValid())
        return insertEntry(invisibleRootItem(), -1, entry);
    QStandardItem *parent = after.parent().isValid()
                                ? itemFromIndex(after.parent().siblingAtColumn(0))
                                : invisibleRootItem();
    return insertEntry(parent, after.row() + 1, entry);
}

// The reverse of rowFor(). It takes the stored title, not the text shown, so a separator is
// written with an empty title and not with its dashes.
QVariantList Vx5ScriptsDataSource::entryOf(const QStandardItem *item) const
{
    const QVariant script = item->data(kGroupRole).toBool()
                                ? QVariant(entriesUnder(item))
                                : QVariant(item->data(kScriptRole).toString());
    return {item->data(Qt::UserRole).toString(), item->data(kKeyRole).toString(),
            qint64(item->data(kMaskRole).toUInt()), script};
}

QVariantList Vx5ScriptsDataSource::entriesUnder(const QStandardItem *parent) const
{
    QVariantList entries;
    // Each entry is wrapped in a QVariant before it is appended. Appending the bare list would
    // splice its four values into entries instead of nesting them.
    for (int row = 0; row < parent->rowCount(); ++row)
        entries.append(QVariant(entryOf(parent->child(row, 0))));
    return entries;
}

QVariantList Vx5ScriptsDataSource::scripts() const
{
    return entriesUnder(invisibleRootItem());
}

// A failed write is only logged: the rows keep the change and the menus are refreshed all the
// same. The editing methods here do not look at the result.
bool Vx5ScriptsDataSource::updatePlist()
{
    QString error;
    const bool written = platform::PropertyList::writeFile(
        Vx5ScriptMenus::listPath(m_context), scripts(), platform::PropertyListFormat::Xml, &error);
    if (!written)
        qWarning("The script list could not be written: %s", qPrintable(error));
    Vx5ScriptMenus::updateMacroMenus();
    return written;
}

// Returns no value on success and otherwise a message for the user, in which case no row has been
// added. scriptPath may be null and is set only on success.
std::optional<QString> Vx5ScriptsDataSource::addNewScript(const QString &name,
                                                          const QModelIndex &after,
                                                          QString *scriptPath)
{
    if (name.trimmed().isEmpty())
        return platform::localized("Specify the name longer than one character.");
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return platform::localized("A script name cannot contain \"/\".");
    const QString fileName = name + QStringLiteral(".js");
    const QString path = QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(fileName);
    if (QFileInfo::exists(path))
        return platform::localized(
            "Same name script already exists in the script folder. Specify another name.");
    QDir().mkpath(Vx5ScriptMenus::scriptsFolderPath());
    if (!QFile::copy(QStringLiteral(":/newscript.js"), path))
        return platform::localized("The new script could not be written.");
    // A file copied out of Qt's resources is read-only, so the owner's write permission has to be
    // added before the script can be edited.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The title starts as the bare name and the script value has the extension: "foo" gives the
    // title "foo" and the script "foo.js".
    insertEntryAfter(after, {name, QString(), 0, fileName});
    updatePlist();
    if (scriptPath)
        *scriptPath = path;
    return std::nullopt;
}

QModelIndex Vx5ScriptsDataSource::insertSpacerAfter(const QModelIndex &after)
{
    // Empty title and empty script together make the separator; the title check keeps it from
    // being renamed, the script check from being trashed.
    const QModelIndex spacer = insertEntryAfter(after, {QString(), QString(), 0, QString()});
    updatePlist();
    return spacer;
}

QModelIndex Vx5ScriptsDataSource::insertNewGroupAfter(const QModelIndex &after)
{
    const QModelIndex group = insertEntryAfter(
        after, {platform::localized("New Group"), QString(), 0, QVariant(QVariantList())});
    updatePlist();
    return group;
}

bool Vx5ScriptsDataSource::isGroup(const QModelIndex &index) const
{
    const QStandardItem *item = itemFromIndex(index.siblingAtColumn(0));
    return item && item->data(kGroupRole).toBool();
}

// Reads both lists from their files, not from the model, so a change counts only after
// updatePlist() has written it.
int Vx5ScriptsDataSource::countItemsForThisScript(const QString &name)
{
    return countIn(Vx5ScriptMenus::readList(false), name) +
           countIn(Vx5ScriptMenus::readList(true), name);
}

void Vx5ScriptsDataSource::moveScriptsToTrash(const QStandardItem *item)
{
    if (item->data(kGroupRole).toBool()) {
        for (int row = 0; row < item->rowCount(); ++row)
            moveScriptsToTrash(item->child(row, 0));
        return;
    }
    const QString name = item->data(kScriptRole).toString();
    // The entry being deleted is still in the file at this point and counts as 1, so only a count
    // above 1 means that another entry names the script.
    if (name.isEmpty() || countItemsForThisScript(name) > 1)
        return; // a separator, or a script another entry still names
    const QString path = Vx5ScriptMenus::scriptPathFor(name);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A link goes, never what it points to; a dangling one cannot be trashed, so it is removed.
    if (info.isSymLink() && !info.exists())
        QFile::remove(path);
    else if (info.exists() && !QFile::moveToTrash(path))
        qWarning("%s could not be moved to the Trash", qPrintable(path));
    // The script's properties file goes along with it.
    const QString properties = Vx5ScriptRunner::propertiesPathFor(path);
    if (QFileInfo::exists(properties))
        QFile::moveToTrash(properties);
}

void Vx5ScriptsDataSource::deleteRow(const QModelIndex &index)
{
    const QModelIndex titleIndex = index.siblingAtColumn(0);
    const QStandardItem *item = itemFromIndex(titleIndex);
    if (!item)
        return;
    // Must come before removeRow(), which deletes the item, and before updatePlist(), since the
    // count of remaining uses expects the entry to be in the file still.
    moveScriptsToTrash(item);
    removeRow(titleIndex.row(), titleIndex.parent());
    updatePlist();
}

QString Vx5ScriptsDataSource::shortcutText(const QString &key, unsigned mask)
{
    return Vx5ScriptMenus::shortcutOf(key, mask).toString(QKeySequence::NativeText);
}

std::optional<QString>
Vx5ScriptsDataSource::checkShortcutDuplication(QMenuBar *menuBar, const QString &key, unsigned mask)
{
    // An empty key means the shortcut is being cleared, which cannot clash with anything.
    if (!menuBar || key.isEmpty())
        return std::nullopt;
    const QKeySequence sequence = Vx5ScriptMenus::shortcutOf(key, mask);
    for (const QAction *top : menuBar->actions()) {
        if (top->menu()) {
            if (auto found = searchShortcut(top->menu(), sequence))
                return found;
        }
    }
    return std::nullopt;
}

// Returns the title of the menu item that already has the shortcut, leaving the entry unchanged.
// No value means it was stored, or that the index is invalid or a group, where nothing is done.
std::optional<QString> Vx5ScriptsDataSource::assignShortcut(const QModelIndex &index,
                                                            const QString &key, bool shift,
                                                            bool alt, bool meta, QMenuBar *menuBar)
{
    QStandardItem *item = itemFromIndex(index.siblingAtColumn(0));
    if (!item || item->data(kGroupRole).toBool())
        return std::nullopt;
    QString storedKey;
    unsigned mask = 0;
    // An empty key or one outside ASCII leaves storedKey empty and mask 0, which clears the
    // entry's shortcut. Only the first character of a longer key is used.
    if (!key.isEmpty() && key.at(0).unicode() <= 0x7F) {
        // Shift is kept in the letter's case, not in the mask: k with shift and alt is stored as
        // "K" and 0x180000.
        storedKey = shift ? key.left(1).toUpper() : key.left(1).toLower();
        mask = 0x100000 | (alt ? 0x80000 : 0) | (meta ? 0x40000 : 0);
        const std::optional<QString> taken = checkShortcutDuplication(menuBar, storedKey, mask);
        // The entry's own menu item may be the one found, so a match with the same title is let
        // through and the same shortcut can be assigned again.
        if (taken && *taken != item->data(Qt::UserRole).toString())
            return taken;
    }
    // These calls emit itemChanged, but the title is unchanged, so the handler ignores them and
    // the list is written once, below.
    item->setData(storedKey, kKeyRole);
    item->setData(mask, kMaskRole);
    QStandardItem *parent = item->parent() ? item->parent() : invisibleRootItem();
    parent->child(item->row(), 1)->setText(shortcutText(storedKey, mask));
    updatePlist();
    return std::nullopt;
}

bool Vx5ScriptsDataSource::rename(const QModelIndex &index, const QString &title)
{
    QStandardItem *item = itemFromIndex(index.siblingAtColumn(0));
    // A separator has no stored title and cannot be given one, since a title would make it an
    // ordinary entry.
    if (!item || title.isEmpty() || item->data(Qt::UserRole).toString().isEmpty())
        return false;
    item->setData(title, Qt::UserRole);
    item->setText(title);
    updatePlist();
    return true;
}

// Gives an empty path for an invalid index, a group and a separator, so callers can test the
// result alone.
QString Vx5ScriptsDataSource::scriptPathOf(const QModelIndex &index) const
{
    const QStandardItem *item = itemFromIndex(index.siblingAtColumn(0));
    if (!item || item->data(kGroupRole).toBool())
        return {};
    const QString name = item->data(kScriptRole).toString();
    return name.isEmpty() ? QString() : Vx5ScriptMenus::scriptPathFor(name);
}

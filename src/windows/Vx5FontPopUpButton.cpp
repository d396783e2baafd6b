/*
 * Builds the font menu lazily: ensureMenu reads the stored collection and
 * setupMenuItemsWithCollectionType rebuilds the menu from it, as it does when the user picks
 * another collection. A font entry's tag is its index in m_fontNames, which links a chosen entry
 * to its font name and a font name back to its entry; m_indexOfCurrentFont is a position in
 * entries() instead. The list of all fonts and the font panel are shared between buttons, while
 * each button has its own display name cache.
 */
#include "windows/Vx5FontPopUpButton.h"

#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "windows/Vx5FontCollections.h"
#include "windows/Vx5FontNameCache.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QCollator>
#include <QFontDialog>
#include <QMenu>

using platform::defaults;

const QString Vx5FontPopUpButton::kCollectionKey = settingskey::fontCollectionType;

namespace {
QStringList gAllFontNames;
QStringList gAllFontDisplayNames;
QPointer<QFontDialog> gFontPanel;

} // namespace

Vx5FontPopUpButton::Vx5FontPopUpButton(Vx6WindowController *windowController, QWidget *parent)
    : Vx6ToolbarPopupButton(parent), m_windowController(windowController),
      m_localFontNames(std::make_unique<Vx5FontNameCache>(Vx5SupportFolder::path()))
{
    setShowsSelectionTitle(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMinimumWidth(120);
    setMaximumWidth(200);
}

// Defined here because the unique_ptr needs the complete Vx5FontNameCache to destroy it, and the
// header just declares that class.
Vx5FontPopUpButton::~Vx5FontPopUpButton() = default;

void Vx5FontPopUpButton::forgetAllFontNames()
{
    gAllFontNames.clear();
    gAllFontDisplayNames.clear();
}

void Vx5FontPopUpButton::ensureMenu()
{
    if (!m_menuSetuped)
        setupMenuItemsWithCollectionType(defaults().integerForKey(kCollectionKey));
}

QString Vx5FontPopUpButton::fontDisplayNameFor(const QString &name)
{
    return m_localFontNames->fontDisplayNameFor(name);
}

void Vx5FontPopUpButton::setupMenuItemsWithCollectionType(qint64 collection)
{
    QMenu *menu = popupMenu();
    menu->clear();
    QAction *title = menu->addAction(platform::localized("Font Menu"));
    // The tag has to be in place before buildCollectionMenu, which finds this entry by it to set
    // the title.
    setTag(title, kTitleTag);
    const QList<Vx5FontCollection> collections = Vx5FontCollections::collections();
    // Settled before buildCollectionMenu, which checks the entry matching m_collection. The count
    // must come from the same list that is indexed further down.
    m_collection = Vx5FontCollections::effectiveCollection(collection, int(collections.size()));
    buildCollectionMenu(collections);
    title->setMenu(m_collectionMenu);
    setTag(menu->addSeparator(), kSeparatorTag);

    if (m_collection == Vx5FontCollections::kAllFonts) {
        // Built once for all buttons, in the order the source gives. Fonts whose display name
        // starts with a dot are left out of both lists together, so that the indexes still match.
        if (gAllFontNames.isEmpty()) {
            for (QString name : Vx5FontCollections::source().allFontNames()) {
                const QString display = fontDisplayNameFor(name);
                if (display.startsWith(QLatin1Char('.')))
                    continue;
                gAllFontNames.append(name);
                gAllFontDisplayNames.append(display);
            }
        }
        addFontEntries(gAllFontNames, gAllFontDisplayNames);
    } else {
        QStringList names = collections.at(m_collection).fontNames;
        // Empty names and duplicates go before the sort; the titles are made after it, so the menu
        // follows the order of the font names, not of the display names.
        names.removeAll(QString());
        names.removeDuplicates();
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(names.begin(), names.end(), collator);
        QStringList titles;
        for (const QString &name : names)
            titles.append(fontDisplayNameFor(name));
        addFontEntries(names, titles);
    }
    setTag(menu->addSeparator(), kSeparatorTag);
    QAction *panel = menu->addAction(platform::localized("Show Font Panel"));
    setTag(panel, kSeparatorTag);
    connect(panel, &QAction::triggered, this, &Vx5FontPopUpButton::invokeFontPanel);
    m_localFontNames->saveLocalFontNames();
    m_menuSetuped = true;
    selectItemAtIndex(0);
}

void Vx5FontPopUpButton::buildCollectionMenu(const QList<Vx5FontCollection> &collections)
{
    // The submenu is a child of the button and would otherwise pile up with each rebuild; its
    // entries are deleted with it.
    delete m_collectionMenu;
    m_collectionMenu = new QMenu(QStringLiteral("Collection Menu"), this);
    for (int i = 0; i < collections.size(); ++i) {
        QAction *entry =
            m_collectionMenu->addAction(platform::localizedString(collections.at(i).name));
        setTag(entry, i);
        entry->setCheckable(true);
        entry->setChecked(i == m_collection);
        connect(entry, &QAction::triggered, this, [this, entry] { fontCollectionChanged(entry); });
    }
    // Without collections of its own the platform has no entry for all fonts, so we add it.
    m_collectionMenu->addSeparator();
    QAction *all = m_collectionMenu->addAction(platform::localized("All Fonts"));
    setTag(all, Vx5FontCollections::kAllFonts);
    all->setCheckable(true);
    all->setChecked(m_collection == Vx5FontCollections::kAllFonts);
    connect(all, &QAction::triggered, this, [this, all] { fontCollectionChanged(all); });
    for (QAction *entry : m_collectionMenu->actions()) {
        if (entry->isChecked())
            setMenuTitleForCollectionName(entry->text());
    }
}

// Tags count from 0 in the order of names, so m_fontNames must be replaced together with the
// entries. A missing title falls back to the font name.
void Vx5FontPopUpButton::addFontEntries(const QStringList &names, const QStringList &titles)
{
    m_fontNames = names;
    for (int i = 0; i < names.size(); ++i) {
        QAction *entry = popupMenu()->addAction(titles.value(i, names.at(i)));
        setTag(entry, i);
        connect(entry, &QAction::triggered, this, [this, entry] { fontSelectionChanged(entry); });
    }
}

// A translation such as "Font: %@" with "Latin" gives "Font: Latin"; one without the placeholder
// is ignored and the title is the bare collection name.
void Vx5FontPopUpButton::setMenuTitleForCollectionName(const QString &name)
{
    if (QAction *title = entryWithTag(kTitleTag))
        title->setText(platform::localized("Font").contains(QLatin1String("%@"))
                           ? platform::localized("Font").replace(QLatin1String("%@"), name)
                           : name);
    if (indexOfSelectedItem() == 0)
        selectItemAtIndex(0);
}

void Vx5FontPopUpButton::fontCollectionChanged(QAction *entry)
{
    const int tag = tagOf(entry);
    if (tag != defaults().integerForKey(kCollectionKey)) {
        // A choice equal to the registered default is stored by removing the key, so the setting
        // follows the default again.
        if (tag == defaults().registeredValue(kCollectionKey).toInt())
            defaults().removeObject(kCollectionKey);
        else
            defaults().setInteger(kCollectionKey, tag);
    }
    // Copied first because the rebuild deletes the submenu and the entry with it.
    const QString title = entry->text();
    setupMenuItemsWithCollectionType(tag);
    setMenuTitleForCollectionName(title);
}

void Vx5FontPopUpButton::fontSelectionChanged(QAction *entry)
{
    ensureMenu();
    m_indexOfCurrentFont = int(entries().indexOf(entry));
    const QString name = m_fontNames.value(tagOf(entry));
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    if (document && !name.isEmpty())
        document->changeFontFromToolbar(name);
}

// A name that is not among the listed fonts selects entry 0, the title. The position is remembered
// so that invokeFontPanel can return to it.
void Vx5FontPopUpButton::setSelectionWithFontName(const QString &name)
{
    ensureMenu();
    const qsizetype index = m_fontNames.indexOf(name);
    QAction *entry = index >= 0 ? entryWithTag(int(index)) : nullptr;
    selectItemAtIndex(entry ? int(entries().indexOf(entry)) : 0);
    m_indexOfCurrentFont = indexOfSelectedItem();
}

// The panel has no parent and belongs to no button, so its handler looks up the main window's
// document at the moment a font is accepted instead of capturing one.
QFontDialog *Vx5FontPopUpButton::fontPanel()
{
    if (!gFontPanel) {
        gFontPanel = new QFontDialog;
        gFontPanel->setAttribute(Qt::WA_DeleteOnClose, false);
        gFontPanel->setModal(false);
        gFontPanel->setWindowTitle(platform::localized("Fonts"));
        QObject::connect(gFontPanel, &QFontDialog::fontSelected, [](const QFont &font) {
            Vx6TabbedWindow *window = Vx6TabbedWindow::mainWindow();
            Vx6WindowController *controller = window ? window->windowController() : nullptr;
            Vx5Document *document = controller ? controller->currentDocument() : nullptr;
            if (!document)
                return;
            document->changeFontFromToolbar(font.family());
            // pointSizeF is -1 for a font sized in pixels; the document then keeps its character
            // size.
            if (font.pointSizeF() > 0)
                document->changeCharSizeFromToolbar(font.pointSizeF());
        });
    }
    return gFontPanel;
}

void Vx5FontPopUpButton::invokeFontPanel()
{
    QFontDialog *panel = fontPanel();
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    if (document) {
        const QFont font = document->fontForRange(document->selectedRange());
        if (!font.family().isEmpty())
            panel->setCurrentFont(font);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    // Choosing the panel entry is not a font choice, so the selection goes back to the current
    // font.
    selectItemAtIndex(m_indexOfCurrentFont);
}

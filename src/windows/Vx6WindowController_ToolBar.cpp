// The window's toolbar: its items, which of them stand in the toolbar now, their enabling,
// and the customise dialog. Controls reach the document of the selected tab.
#include "windows/Vx6WindowController.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "fileio/Vx5EncodingManager.h"
#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextView.h"
#include "windows/DocToolbarText.h"
#include "windows/Vx5BrowserMenuButtonView.h"
#include "windows/Vx5ColorPopUpButton.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5MarkerPopUpButton.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5ThreeButtonsView.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6AutoIndexPopupButton.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6ToolbarCustomizeDialog.h"
#include "windows/Vx6ToolbarFieldMenus.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6ToolbarImages.h"
#include "windows/Vx6ToolbarItem.h"
#include "windows/Vx6WindowControllerToolbarParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

using platform::defaults;

namespace ids = Vx6ToolbarIdentifiers;

namespace {
// Image items send a command through the window's forwarding.
const QHash<QString, QByteArray> &imageItemSelectors()
{
    // Identifiers missing from this table look up as an empty selector. That is how ShowFindPanel,
    // ShowFonts and Customize come to be handled by identifier in toolbarItemTriggered instead of
    // being sent as commands.
    static const QHash<QString, QByteArray> selectors{
        {ids::SaveDoc, "saveDocument"},
        {ids::ShowDocInfo, "showDocumentInfo"},
        {ids::FileDrawer, "toggleFileDrawer"},
        {ids::ShowBookMarks, "showBookmarks"},
        {ids::AddBookmark, "addToMarkList"},
        {ids::Print, "printDocument"},
        {ids::ShowColors, "orderFrontForeColorPanel"}};
    return selectors;
}

// A flexible space expands to take spare width, while a plain one is always 16 pixels wide.
QWidget *spaceView(bool flexible)
{
    auto *space = new QWidget;
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(16);
    return space;
}

void setButtonTexts(QToolButton *button, const QString &text, const QString &tip)
{
    button->setText(text);
    button->setToolTip(tip);
}
} // namespace

// --- set-up

void Vx6WindowController::setupToolbar()
{
    // The order matters. The controls are stored in the parts object, the item table copies the
    // control pointers, and applying the configuration looks up both the items and the toolbar
    // pointer, so each step needs the ones before it.
    m_toolbar = std::make_unique<ToolbarParts>();
    setupToolbarControls();
    setupToolbarItemsDictionary();
    auto *toolbar = new Vx6Toolbar(Vx6ToolbarConfiguration::kToolbarIdentifier, this, m_window);
    m_toolbar->toolbar = toolbar;
    m_window->addToolBar(Qt::TopToolBarArea, toolbar);
    applyToolbarConfiguration();
    m_toolbar->toolbarInitialState = defaults().boolForKey(settingskey::showToolBar);
    toolbar->setVisible(m_toolbar->toolbarInitialState);
    // The defaults object is shared, so a stored change to the toolbar layout reaches this window
    // whoever wrote it. Using the controller as context ends the connection with the controller.
    connect(&defaults(), &platform::UserDefaults::changed, this, [this](const QString &key) {
        if (key == Vx6ToolbarConfiguration::kToolbarIdentifier)
            applyToolbarConfiguration();
    });
}

// Makes the controls once for the window. Their handlers ask for currentDocument() when they fire
// and do not capture a document, so the same widgets serve whichever tab is selected and do
// nothing when there is none.
void Vx6WindowController::setupToolbarControls()
{
    ToolbarParts &t = *m_toolbar;
    t.searchField = new Vx5SearchField;
    t.searchField->setPlaceholderText(docToolbarText("Find"));
    // Every find field of the application shows what was typed in any of them.
    t.searchField->setNotificationString(Vx5FindNotifications::findStringDidChange);
    t.searchField->setObserverFor(Vx5FindNotifications::findStringDidChange);
    connect(t.searchField, &QLineEdit::returnPressed, this, [this] {
        if (Vx5Document *document = currentDocument())
            document->searchUsingToolbarTextField(nullptr);
    });
    t.replaceField = new Vx5SearchField;
    t.replaceField->setPlaceholderText(docToolbarText("Replace"));
    t.replaceField->setNotificationString(Vx5FindNotifications::replaceStringDidChange);
    t.replaceField->setObserverFor(Vx5FindNotifications::replaceStringDidChange);
    // The stored flag is a negative one: unless it is set, both fields start out with the strings
    // held by the shared finder.
    const bool shareFindString = !defaults().boolForKey(settingskey::dontShareFindString);
    if (shareFindString) {
        Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
        t.searchField->updateFieldFromTextFinder(*finder);
        t.replaceField->updateFieldFromTextFinder(*finder);
    }
    t.replaceField->setSearchIcon(Vx6ToolbarImages::image(QStringLiteral("replaceMark")));
    connect(t.replaceField, &QLineEdit::returnPressed, this, [this] {
        if (Vx5Document *document = currentDocument())
            document->replaceUsingToolbarTextField(nullptr);
    });

    t.searchField->setSearchIcon(Vx6ToolbarImages::image(QStringLiteral("FindPrefIcon")));
    new Vx6ToolbarFieldMenus(this, t.searchField, t.replaceField);
    for (Vx5SearchField *field : {t.searchField.data(), t.replaceField.data()}) {
        auto *escape = new QAction(field);
        escape->setShortcut(Qt::Key_Escape);
        // The widget context limits Escape to the field that has the focus. With a wider context
        // the two fields' identical shortcuts would be ambiguous, and Escape would be taken from
        // other widgets in the window.
        escape->setShortcutContext(Qt::WidgetShortcut);
        field->addAction(escape);
        connect(escape, &QAction::triggered, this, [this] {
            Vx5Document *document = currentDocument();
            // Escape hands the focus back to the document's text view; with no document or no such
            // view the focus stays in the field.
            if (Vx5TextView *view = document ? document->prevTextView() : nullptr)
                view->setFocus(Qt::OtherFocusReason);
        });
    }

    t.fontPopupMenu = new Vx5FontPopUpButton(this);
    t.charSizeMenu = new QComboBox;
    t.charSizeMenu->setEditable(true);
    // A typed size is applied without being added to the list, so the list keeps its fixed
    // entries.
    t.charSizeMenu->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {9, 10, 11, 12, 13, 14, 16, 18, 24, 36, 48, 64, 72, 96})
        t.charSizeMenu->addItem(QString::number(size));
    t.charSizeMenu->setFixedWidth(64);
    t.charSizeMenu->setCompleter(nullptr); // a typed "3" means 3, not 36
    // Text that is not a number is ignored. The conversion uses the C locale, so "12.5" gives 12.5
    // but "12,5" fails and leaves the document unchanged.
    const auto applySize = [this](const QString &text) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        if (Vx5Document *document = currentDocument(); document && ok)
            document->changeCharSizeFromToolbar(size);
    };
    connect(t.charSizeMenu, &QComboBox::textActivated, this, applySize);
    // Under NoInsert the combo box does not activate a typed size that is missing from its list,
    // such as 15, so Return in the line edit has to apply it separately.
    connect(t.charSizeMenu->lineEdit(), &QLineEdit::returnPressed, this,
            [this, applySize] { applySize(m_toolbar->charSizeMenu->lineEdit()->text()); });
    t.colorPopupMenu = new Vx5ColorPopUpButton(this);
    t.markerPopupMenu = new Vx5MarkerPopUpButton(this);
    t.locationField = new Vx5locationPopUpButton(this);
    t.rulerGaugeView = new Vx5RulerGaugeView(this);

    t.toolbarLineEndingsMenu = new QComboBox;
    t.toolbarLineEndingsMenu->addItems({docToolbarText("CR (Mac)"),
                                        docToolbarText("CRLF (Windows)"),
                                        docToolbarText("LF (Unix)")});
    connect(t.toolbarLineEndingsMenu, &QComboBox::activated, this, [this](int index) {
        // Line endings are numbered from 1 in the order of the menu: index 0, CR, becomes 1; index
        // 1, CRLF, becomes 2; index 2, LF, becomes 3. Reordering the entries would therefore
        // change what each one sets.
        if (Vx5Document *document = currentDocument())
            document->changeLineEndingFromToolbar(lineEndingFromNumber(index + 1));
    });
    t.toolbarEncodingMenu = new EncodingPopUpButton;
    t.toolbarEncodingMenu->setEncodings(Vx5EncodingManager::sharedInstance().enabledEncodings());
    // The activated index is ignored; the button itself is asked for the chosen encoding, so this
    // handler does not depend on the order of its entries.
    connect(t.toolbarEncodingMenu, &QComboBox::activated, this, [this] {
        if (Vx5Document *document = currentDocument())
            document->changeEncodingFromToolbar(
                m_toolbar->toolbarEncodingMenu->selectedNSStringEncoding());
    });

    t.docWidthMenuButton = new Vx6ToolbarPopupButton;
    t.docWidthMenuButton->setText(docToolbarText("Width"));
    t.docWidthMenuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QMenu *widthMenu = t.docWidthMenuButton->popupMenu();
    widthMenu->addSection(docToolbarText("Doc Width"));
    // The number is the tag handed to the document and not the menu position: "Fixed Width..."
    // stands third but carries 0. Entries can be moved as long as each keeps its tag.
    const std::pair<int, const char *> widths[] = {{1, "Follows Window Width"},
                                                   {2, "Follows Page Width"},
                                                   {0, "Fixed Width..."},
                                                   {3, "No Wrapping"}};
    for (const auto &[tag, title] : widths) {
        QAction *entry = widthMenu->addAction(docToolbarText(title));
        entry->setCheckable(true);
        Vx6ToolbarPopupButton::setTag(entry, tag);
        // The tag is copied into the handler, because the loop's binding is gone by the time the
        // entry is chosen.
        connect(entry, &QAction::triggered, this, [this, tag = tag] {
            if (Vx5Document *document = currentDocument())
                document->docWidthMenuSelectedFromToolbar(tag);
        });
    }

    t.viewModeButtons = new Vx5TwoButtonsView;
    setButtonTexts(t.viewModeButtons->leftButton(), docToolbarText("Window"),
                   docToolbarText("Wrap to Window"));
    setButtonTexts(t.viewModeButtons->rightButton(), docToolbarText("Page"),
                   docToolbarText("Wrap to Page"));
    // Once the document has changed its wrapping, the button pair is refreshed for that same
    // document, so the two sides are brought into step with it after the click.
    connect(t.viewModeButtons->leftButton(), &QToolButton::clicked, this, [this] {
        if (Vx5Document *document = currentDocument()) {
            document->wrapToWindow();
            refreshViewModeButtons(document);
        }
    });
    connect(t.viewModeButtons->rightButton(), &QToolButton::clicked, this, [this] {
        if (Vx5Document *document = currentDocument()) {
            document->wrapToPage();
            refreshViewModeButtons(document);
        }
    });
    t.invisiblesButtons = new Vx5TwoButtonsView;
    // The two sides send separate toggle commands, so they must not behave as a choice of one or
    // the other the way the view mode buttons do.
    t.invisiblesButtons->setRadioAction(false);
    setButtonTexts(t.invisiblesButtons->leftButton(), QStringLiteral("¶"),
                   docToolbarText("Show/Hide invisible characters"));
    setButtonTexts(t.invisiblesButtons->rightButton(), QStringLiteral("^"),
                   docToolbarText("Show/Hide control characters"));
    connect(t.invisiblesButtons->leftButton(), &QToolButton::clicked, this,
            [this] { sendToolbarCommand("toggleInvisibles"); });
    connect(t.invisiblesButtons->rightButton(), &QToolButton::clicked, this,
            [this] { sendToolbarCommand("toggleShowsControlCharacters"); });

    // Kerning, baseline and scripts act on the focused rich text; the document's baseline
    // commands take Alt for super- and subscript.
    t.kerningButton = new Vx5ThreeButtonsView;
    t.baseLineButtons = new Vx5ThreeButtonsView;
    // Each row gives a group its three commands and three tips in left, centre, right order. The
    // loop below wires both groups alike, so another group of this kind needs only a new row.
    const struct
    {
        Vx5ThreeButtonsView *group;
        const char *left, *center, *right;
        const char *leftTip, *centerTip, *rightTip;
    } threeButtonGroups[] = {
        {t.kerningButton, "tightenKerning", "useStandardKerning", "loosenKerning",
         "Tighten Kerning", "Use Standard Kerning", "Loosen Kerning"},
        {t.baseLineButtons, "upBaseLineClicked", "unscript", "downBaseLineClicked",
         "Raise Baseline", "Unscript", "Lower Baseline"},
    };
    for (const auto &row : threeButtonGroups) {
        setButtonTexts(row.group->leftButton(), QStringLiteral("◀"), docToolbarText(row.leftTip));
        setButtonTexts(row.group->centerButton(), QStringLiteral("●"),
                       docToolbarText(row.centerTip));
        setButtonTexts(row.group->rightButton(), QStringLiteral("▶"), docToolbarText(row.rightTip));
        const std::pair<QToolButton *, const char *> buttons[] = {
            {row.group->leftButton(), row.left},
            {row.group->centerButton(), row.center},
            {row.group->rightButton(), row.right}};
        for (const auto &[button, selector] : buttons) {
            // The handler keeps its own copy of the command name, so it does not refer back to the
            // loop's variables or the local table.
            const QByteArray command(selector);
            connect(button, &QToolButton::clicked, this,
                    [this, command] { sendToolbarCommand(command); });
        }
    }
    // This has to follow the loop, which has just given both groups sideways arrows. Only the
    // outer two baseline buttons are replaced with up and down arrows; the centre one keeps its
    // dot.
    setButtonTexts(t.baseLineButtons->leftButton(), QStringLiteral("▲"),
                   docToolbarText("Raise Baseline"));
    setButtonTexts(t.baseLineButtons->rightButton(), QStringLiteral("▼"),
                   docToolbarText("Lower Baseline"));
    t.superSubscriptButtons = new Vx5TwoButtonsView;
    t.superSubscriptButtons->setRadioAction(false);
    setButtonTexts(t.superSubscriptButtons->leftButton(), QStringLiteral("x²"),
                   docToolbarText("Superscript"));
    setButtonTexts(t.superSubscriptButtons->rightButton(), QStringLiteral("x₂"),
                   docToolbarText("Subscript"));
    // Superscript and subscript are sent as one-off commands, so the buttons must not stay pressed
    // after a click.
    for (QToolButton *button :
         {t.superSubscriptButtons->leftButton(), t.superSubscriptButtons->rightButton()})
        button->setCheckable(false);
    connect(t.superSubscriptButtons->leftButton(), &QToolButton::clicked, this,
            [this] { sendToolbarCommand("superscript"); });
    connect(t.superSubscriptButtons->rightButton(), &QToolButton::clicked, this,
            [this] { sendToolbarCommand("subscript"); });
    t.toolbarBrowserMenuButton = new Vx5BrowserMenuButtonView(this);
    auto *autoIndex = new Vx6AutoIndexPopupButton(this);
    autoIndex->setIcon(Vx6ToolbarImages::image(QStringLiteral("autoIndexPrefIcon")));
    t.autoIndexPopupMenu = autoIndex;
}

// Callers pass the plain table text, and it goes through docToolbarText here. Items are keyed by
// identifier, so adding the same identifier twice would leave only the later item in the
// dictionary.
void Vx6WindowController::addToolbarItem(const QString &identifier, const QString &label,
                                         const QString &toolTip)
{
    auto *item = new Vx6ToolbarItem(identifier, this);
    item->setLabel(docToolbarText(label.toUtf8().constData()));
    item->setToolTip(docToolbarText(toolTip.toUtf8().constData()));
    m_toolbar->items.insert(identifier, item);
}

void Vx6WindowController::setupToolbarItemsDictionary()
{
    // A row needs either an image or a view. When the image is null the loop below uses the view
    // without checking it, so a row with neither would crash. A minimum width of 0 means that no
    // size limits are set.
    struct Row
    {
        QString identifier;
        const char *label;
        const char *toolTip;
        const char *image; // an image item
        QWidget *view;     // or a view item
        int minWidth = 0, maxWidth = 0;
    };
    ToolbarParts &t = *m_toolbar;
    // These items are made once and live on when they leave the toolbar, unlike the spaces,
    // separators, fonts, colours, print, customise and plug-in items, which itemForItemIdentifier
    // makes on demand.
    const Row rows[] = {
        {ids::SaveDoc, "Save", "Save Your Document", "SaveDocumentItemImage", nullptr},
        {ids::ShowFindPanel, "Find Panel", "Show Find Panel", "FindPrefIcon", nullptr},
        {ids::CharSizeMenu, "Size Menu", "Change Character Size for Selected Area", nullptr,
         t.charSizeMenu},
        {ids::FontMenu, "Font Menu", "Change Font for Selected Area", nullptr, t.fontPopupMenu, 120,
         200},
        {ids::CharColorMenu, "Color Menu", "Change Character Color for Selected Area", nullptr,
         t.colorPopupMenu},
        {ids::LineEndings, "Line Endings Menu", "Show/Change Text Line Ending", nullptr,
         t.toolbarLineEndingsMenu, 80, 130},
        {ids::Encodings, "Encoding Menu", "Show or change the text encoding of the document",
         nullptr, t.toolbarEncodingMenu, 120, 200},
        {ids::Kerning, "Kerning", "Kern Tighten/Default/Loosen", nullptr, t.kerningButton},
        {ids::Baseline, "Baseline", "Baseline Raise/Default/Lower", nullptr, t.baseLineButtons},
        {ids::Script, "Superscript/Subscript", "Superscript/Subscript", nullptr,
         t.superSubscriptButtons},
        {ids::ViewMode, "View", "switch Wrap to Window/Wrap to Page", nullptr, t.viewModeButtons},
        {ids::Invisibles, "Invisibles", "Show/Hide invisible characters", nullptr,
         t.invisiblesButtons},
        {ids::DocWidth, "Doc Width", "Doc Width", nullptr, t.docWidthMenuButton},
        {ids::MarkerMenu, "Marker Pen", "Highlight Selected Area with Marker Pen", nullptr,
         t.markerPopupMenu},
        {ids::Location, "Location", "Insertion Point Location", nullptr, t.locationField},
        {ids::RulerGauge, "Ruler Position", "Ruler Position Gauge", nullptr, t.rulerGaugeView},
        {ids::Browsers, "Browse HTML", "Browse HTML with Web Browser", nullptr,
         t.toolbarBrowserMenuButton},
        {ids::SearchDoc, "Find", "Search Your Document", nullptr, t.searchField, 45, 400},
        {ids::ReplaceDoc, "Replace", "Replace String in Your Document", nullptr, t.replaceField, 45,
         400},
        {ids::ShowDocInfo, "Doc Info", "Show/Hide Document Info Drawer", "docInfo", nullptr},
        {ids::FileDrawer, "File Drawer", "Show/Hide File Drawer", "FileDrawerIcon", nullptr},
        {ids::ShowBookMarks, "Show Bookmarks", "Show/Hide Bookmark Drawer", "bookMark", nullptr},
        {ids::AddBookmark, "Bookmark it", "Bookmark selection", "AddToBookmark", nullptr},
        {ids::AutoIndex, "AutoIndex Menu", "Jump by AutoIndex Menu", nullptr, t.autoIndexPopupMenu},
    };
    for (const Row &row : rows) {
        addToolbarItem(row.identifier, QString::fromUtf8(row.label),
                       QString::fromUtf8(row.toolTip));
        Vx6ToolbarItem *item = m_toolbar->items.value(row.identifier);
        if (row.image) {
            item->setImage(Vx6ToolbarImages::image(QString::fromLatin1(row.image)));
            // ShowFindPanel has no entry in the selector table, so its selector stays empty. Its
            // click still arrives through the connection below and is recognised by identifier.
            item->setSelector(imageItemSelectors().value(row.identifier));
            connect(item, &Vx6ToolbarItem::triggered, this,
                    &Vx6WindowController::toolbarItemTriggered);
            continue;
        }
        // Only the width may vary, since both limits use the view's preferred height. The font
        // menu, for example, can range from 120 to 200 pixels wide, and the search field from 45
        // to 400.
        if (row.minWidth > 0) {
            const int height = row.view->sizeHint().height();
            item->setMinSize(QSize(row.minWidth, height));
            item->setMaxSize(QSize(row.maxWidth, height));
        }
        item->setView(row.view);
        // Browsing waits for its subsystem; the toolbar enables a view by its
        // action.
        if (!row.view->isEnabled())
            item->action()->setEnabled(false);
    }
}

// --- which items stand in the toolbar

Vx6ToolbarItem *Vx6WindowController::itemForItemIdentifier(const QString &identifier,
                                                           bool willBeInserted, QObject *copyParent)
{
    // The identifier is tried in turn as one of the window's own items, a plug-in action and a
    // standard item. Null comes back before the toolbar parts exist or when the identifier is not
    // allowed, so callers must check.
    if (!m_toolbar)
        return nullptr;
    // An inserted item is the window's single instance, with its live control. Any other caller
    // gets a copy made for copyParent, so the control is not pulled out of the toolbar.
    if (Vx6ToolbarItem *own = m_toolbar->items.value(identifier))
        return willBeInserted ? own : own->copy(copyParent);
    // Refusing unknown identifiers here is what lets the last branch of the chain below treat
    // whatever remains as a separator.
    if (!Vx6ToolbarConfiguration::allowedItemIdentifiers().contains(identifier))
        return nullptr;
    if (QAction *plugin = Vx6ToolbarConfiguration::pluginAction(identifier)) {
        auto *item = new Vx6ToolbarItem(identifier, willBeInserted ? this : copyParent);
        item->setLabel(plugin->text());
        item->setToolTip(plugin->toolTip());
        item->setImage(plugin->icon());
        if (willBeInserted) {
            // The plug-in's action is the context object, so the connection goes away with it and
            // the captured pointer is not used after its deletion.
            connect(item, &Vx6ToolbarItem::triggered, plugin, [plugin] { plugin->trigger(); });
            // Only inserted items are recorded, because applyToolbarConfiguration deletes
            // everything in this list. A copy made for another parent must stay out of it.
            m_toolbar->standardItems.append(item);
        }
        return item;
    }
    auto *standard = new Vx6ToolbarItem(identifier, willBeInserted ? this : copyParent);
    // A null image leaves the icon unset, which suits the spaces and the separator as well as
    // Print, whose icon comes from the window's style further down.
    const auto text = [&](const char *label, const char *tip, const char *image) {
        standard->setLabel(docToolbarText(label));
        standard->setToolTip(docToolbarText(tip));
        if (image)
            standard->setImage(Vx6ToolbarImages::image(QString::fromLatin1(image)));
    };
    if (identifier == ids::ShowFonts)
        text("Fonts", "Show Fonts", "FontMenuImage");
    else if (identifier == ids::ShowColors)
        text("Colors", "Show Colors", "ColorMenuImage");
    else if (identifier == ids::Print)
        text("Print", "Print Your Document", nullptr);
    else if (identifier == ids::Customize)
        text("Customize", "Customize Toolbar", "autoIndexPrefIcon");
    else if (identifier == ids::FlexibleSpace)
        text("Flexible Space", "", nullptr);
    else if (identifier == ids::Space)
        text("Space", "", nullptr);
    else
        text("Separator", "", nullptr);
    if (identifier == ids::Print)
        standard->setImage(m_window->style()->standardIcon(QStyle::SP_FileIcon));
    // A copy leaves before the view, selector and connection are set up, so it shows its label and
    // icon but does nothing when triggered.
    if (!willBeInserted)
        return standard;
    // A separator gets neither view nor command, because applyToolbarConfiguration puts the
    // toolbar's own separator in its place.
    if (identifier == ids::FlexibleSpace || identifier == ids::Space)
        standard->setView(spaceView(identifier == ids::FlexibleSpace));
    else if (identifier != ids::Separator) {
        // Print and ShowColors receive a command here. ShowFonts and Customize receive an empty
        // selector and are picked out by identifier when triggered.
        standard->setSelector(imageItemSelectors().value(identifier));
        connect(standard, &Vx6ToolbarItem::triggered, this,
                &Vx6WindowController::toolbarItemTriggered);
    }
    m_toolbar->standardItems.append(standard);
    return standard;
}

// The items are rebuilt only when the wanted list differs from what the toolbar holds. The size
// mode and the refresh are applied in either case, so a change of size alone does not disturb the
// controls.
void Vx6WindowController::applyToolbarConfiguration()
{
    Vx6Toolbar *toolbar = builtToolbar();
    if (!toolbar)
        return;
    const Vx6ToolbarConfiguration configuration(defaults());
    const QStringList wanted = configuration.itemIdentifiers();
    if (toolbar->itemIdentifiers() != wanted) {
        // actions() returns a list of its own, so actions can be removed from the toolbar while
        // the loop runs.
        for (QAction *action : toolbar->actions()) {
            const QString identifier = action->property("toolbarItemIdentifier").toString();
            toolbar->removeAction(action);
            if (Vx6ToolbarItem *item = m_toolbar->active.value(identifier))
                toolbarDidRemoveItem(item);
        }
        // The old actions must leave the toolbar and the active table before their items are
        // deleted. Only the items made on demand are deleted; those in the dictionary keep their
        // controls and are used again. An entry already destroyed reads as null, which delete
        // accepts.
        for (const QPointer<Vx6ToolbarItem> &standard : std::as_const(m_toolbar->standardItems))
            delete standard.data();
        m_toolbar->standardItems.clear();
        for (const QString &identifier : wanted) {
            Vx6ToolbarItem *item = itemForItemIdentifier(identifier, true);
            if (!item)
                continue;
            toolbarWillAddItem(item);
            // The toolbar supplies the separator's action, so the identifier is attached by hand
            // for the removal loop to read next time. The item made for it is not shown but stays
            // in standardItems until the next rebuild.
            if (identifier == ids::Separator) {
                QAction *separator = toolbar->addSeparator();
                separator->setProperty("toolbarItemIdentifier", identifier);
                continue;
            }
            toolbar->addAction(item->action());
            // A control kept from an earlier layout may still be hidden from when it was taken
            // out, so it is shown explicitly.
            if (QWidget *view = item->view())
                view->show();
        }
    }
    // A stored size mode of 0 reads as small.
    toolbar->setSizeMode(configuration.sizeMode());
    // Controls that have just been inserted must take on the selected document's values and
    // enabling, which they did not follow while they were out of the toolbar.
    refreshToolbarForSelectedDocument();
}

// Records the item if it is one of those that carry a control from the item table; spaces and
// image buttons are passed over. A new control item has to be listed here too, or activeItem will
// go on returning null for it.
void Vx6WindowController::toolbarWillAddItem(Vx6ToolbarItem *item)
{
    static const QStringList recorded{
        ids::CharSizeMenu, ids::FontMenu,   ids::CharColorMenu, ids::Encodings, ids::LineEndings,
        ids::Script,       ids::Kerning,    ids::Baseline,      ids::ViewMode,  ids::Invisibles,
        ids::MarkerMenu,   ids::Location,   ids::RulerGauge,    ids::DocWidth,  ids::Browsers,
        ids::SearchDoc,    ids::ReplaceDoc, ids::AutoIndex};
    const QString identifier = item->itemIdentifier();
    if (!recorded.contains(identifier))
        return;
    // The find panel loads when the field is first used, not with every window.
    m_toolbar->active.insert(identifier, item);
}

// Searches by the item and not by its identifier, and stops at the first match, since erasing
// invalidates the iterator. An item that was not recorded leaves the table as it is.
void Vx6WindowController::toolbarDidRemoveItem(Vx6ToolbarItem *item)
{
    for (auto it = m_toolbar->active.begin(); it != m_toolbar->active.end(); ++it) {
        if (it.value() == item) {
            m_toolbar->active.erase(it);
            return;
        }
    }
}

// Null means either that the toolbar has not been built or that the item does not stand in it now.
Vx6ToolbarItem *Vx6WindowController::activeItem(const QString &identifier) const
{
    return m_toolbar ? m_toolbar->active.value(identifier).data() : nullptr;
}

// --- enabling and acting

bool Vx6WindowController::validateToolbarItem(Vx6ToolbarItem *item) const
{
    if (!item)
        return false;
    const QString identifier = item->itemIdentifier();
    // Save follows the document's edited state and not whether the command is answered, so it is
    // disabled for an unchanged document and when no tab has one.
    if (identifier == ids::SaveDoc) {
        Vx5Document *document = currentDocument();
        return document && document->isDocumentEdited();
    }
    // An item whose command nobody answers yet stays disabled.
    if (!item->selector().isEmpty())
        return editorServices().answersCommand(item->selector(),
                                               const_cast<Vx6WindowController *>(this));
    return true;
}

// Covers the dictionary's items whether or not they are in the toolbar, along with those made on
// demand. Items with a view are skipped, because their enabling follows other rules, as in
// updateCharacterStyleButtons.
void Vx6WindowController::validateToolbarItems()
{
    Vx6Toolbar *toolbar = builtToolbar();
    if (!toolbar)
        return;
    QList<Vx6ToolbarItem *> shown = m_toolbar->items.values();
    for (const QPointer<Vx6ToolbarItem> &standard : std::as_const(m_toolbar->standardItems))
        shown.append(standard);
    for (Vx6ToolbarItem *item : shown) {
        if (item && !item->view() && item->hasAction())
            item->action()->setEnabled(validateToolbarItem(item));
    }
}

// The sender is null because these commands come from plain buttons that have no action. Image
// items go through toolbarItemTriggered, which passes their action along.
void Vx6WindowController::sendToolbarCommand(const QByteArray &selector)
{
    editorServices().sendCommand(selector, nullptr, this);
}

// The three items without a selector are matched by identifier first, and the rest are forwarded
// as commands to this window.
void Vx6WindowController::toolbarItemTriggered(Vx6ToolbarItem *item)
{
    const QString identifier = item->itemIdentifier();
    if (identifier == ids::ShowFindPanel)
        Vx5FindPanelController::orderFrontFindPanel(Vx6ToolbarFieldMenus::loadedFinder());
    else if (identifier == ids::ShowFonts)
        fontPopupMenu()->invokeFontPanel();
    else if (identifier == ids::Customize)
        customizeToolbar(nullptr);
    else if (!item->selector().isEmpty())
        editorServices().sendCommand(item->selector(), item->action(), this);
    // The command may have changed what is possible, so enabling is worked out again at once.
    validateToolbarItems();
}

// Does nothing harmful before the toolbar is built, since each step checks for it or works on the
// document alone. It also serves as the handler for a document's change between rich and plain
// text.
void Vx6WindowController::refreshToolbarForSelectedDocument()
{
    validateToolbarItems();
    Vx5Document *document = currentDocument();
    // This comes before the null check so that the style buttons are disabled when no document is
    // selected.
    updateCharacterStyleButtons(document);
    if (!document)
        return;
    // The refresh runs many times for the same document, and the unique connection keeps the
    // handlers from piling up. Qt can only detect duplicates for member functions, so a lambda
    // would not do here. Earlier documents stay connected, but the handlers look at the current
    // one.
    connect(document, &Vx5Document::editedStateChanged, this,
            &Vx6WindowController::validateToolbarItems, Qt::UniqueConnection);
    connect(document, &Vx5Document::richTextChanged, this,
            &Vx6WindowController::refreshToolbarForSelectedDocument, Qt::UniqueConnection);
    document->updateToolbarControls();
    if (auto *browse = m_toolbar ? qobject_cast<Vx5BrowserMenuButtonView *>(
                                       m_toolbar->toolbarBrowserMenuButton)
                                 : nullptr)
        browse->updateBrowserMenu();
}

// Kerning, baseline and script buttons need a rich text document whose docWindowType() is 0. A
// plain text document, any other type or no document disables all three groups together.
void Vx6WindowController::updateCharacterStyleButtons(Vx5Document *document)
{
    if (!m_toolbar)
        return;
    const bool enabled = document && document->isRichText() && document->docWindowType() == 0;
    for (QWidget *group : {static_cast<QWidget *>(m_toolbar->kerningButton.data()),
                           static_cast<QWidget *>(m_toolbar->baseLineButtons.data()),
                           static_cast<QWidget *>(m_toolbar->superSubscriptButtons.data())}) {
        if (group)
            group->setEnabled(enabled);
    }
}

// --- showing and customising

Vx6Toolbar *Vx6WindowController::builtToolbar() const
{
    // Only looks and does not build, so validation and the accessors can ask about the toolbar
    // without creating it. docToolbar is the call that builds.
    return m_toolbar ? m_toolbar->toolbar.data() : nullptr;
}

// Builds everything on the first call. The test is on the parts object, so later calls return the
// same toolbar without running the set-up again.
Vx6Toolbar *Vx6WindowController::docToolbar()
{
    if (!m_toolbar)
        setupToolbar();
    return m_toolbar->toolbar.data();
}

void Vx6WindowController::showToolbar(bool visible)
{
    // Hiding a toolbar that was never built would otherwise build it just to hide it.
    if (!visible && !builtToolbar())
        return;
    // Building applies the stored visibility first, and this call then overrides it for this
    // window. The stored setting is not written here.
    docToolbar()->setVisible(visible);
    if (visible) // a hidden toolbar's controls do not follow the document
        refreshToolbarForSelectedDocument();
}

void Vx6WindowController::toggleToolbarShown(QAction *)
{
    // isHidden() is asked in place of isVisible() because a toolbar in a window that is not on
    // screen is not visible, though nobody has hidden it.
    showToolbar(!builtToolbar() || builtToolbar()->isHidden());
}

void Vx6WindowController::customizeToolbar(QAction *)
{
    // Called for its effect: it makes sure the parts object exists before the lines below use it.
    docToolbar();
    // The dialog is made once for the window and used again; if it has been destroyed meanwhile,
    // the pointer reads null and a new one is made.
    if (!m_toolbar->customizeDialog)
        m_toolbar->customizeDialog = new Vx6ToolbarCustomizeDialog(this, m_window);
    // The reload comes before showing, because a reused dialog may still hold the layout from its
    // last use.
    m_toolbar->customizeDialog->reload();
    m_toolbar->customizeDialog->show();
    m_toolbar->customizeDialog->raise();
}

// Null until customizeToolbar has made the dialog; asking does not create it.
Vx6ToolbarCustomizeDialog *Vx6WindowController::customizeDialog() const
{
    return m_toolbar ? m_toolbar->customizeDialog.data() : nullptr;
}

// --- accessors

#define VX_ACTIVE_ITEM(name, identifier)                                                           \
    Vx6ToolbarItem *Vx6WindowController::name() const                                              \
    {                                                                                              \
        return activeItem(identifier);                                                             \
    }
// These accessors give an item only while it stands in the toolbar. The control accessors further
// down return the widget as soon as the toolbar has been built, even when its item is not in use,
// so a control that is not null does not mean the user can see it.
VX_ACTIVE_ITEM(activeFontMenuItem, ids::FontMenu)
VX_ACTIVE_ITEM(activeCharSizeMenuItem, ids::CharSizeMenu)
VX_ACTIVE_ITEM(activeColorMenuItem, ids::CharColorMenu)
VX_ACTIVE_ITEM(activeMarkerMenuItem, ids::MarkerMenu)
VX_ACTIVE_ITEM(activeLocationItem, ids::Location)
VX_ACTIVE_ITEM(activeRulerGaugeItem, ids::RulerGauge)
VX_ACTIVE_ITEM(activeViewModeItem, ids::ViewMode)
VX_ACTIVE_ITEM(activeDocWidthItem, ids::DocWidth)
VX_ACTIVE_ITEM(activeEncodingsMenuItem, ids::Encodings)
VX_ACTIVE_ITEM(activeLineEndingsMenuItem, ids::LineEndings)
VX_ACTIVE_ITEM(activeInvisiblesItem, ids::Invisibles)
VX_ACTIVE_ITEM(activeSearchItem, ids::SearchDoc)
VX_ACTIVE_ITEM(activeReplaceItem, ids::ReplaceDoc)
#undef VX_ACTIVE_ITEM

#define VX_CONTROL(type, name)                                                                     \
    type *Vx6WindowController::name() const                                                        \
    {                                                                                              \
        return m_toolbar ? m_toolbar->name.data() : nullptr;                                       \
    }
VX_CONTROL(Vx5FontPopUpButton, fontPopupMenu)
VX_CONTROL(QComboBox, charSizeMenu)
VX_CONTROL(Vx5ColorPopUpButton, colorPopupMenu)
VX_CONTROL(Vx5MarkerPopUpButton, markerPopupMenu)
VX_CONTROL(Vx5locationPopUpButton, locationField)
VX_CONTROL(Vx5RulerGaugeView, rulerGaugeView)
VX_CONTROL(Vx5TwoButtonsView, viewModeButtons)
VX_CONTROL(Vx5TwoButtonsView, invisiblesButtons)
VX_CONTROL(Vx5TwoButtonsView, superSubscriptButtons)
VX_CONTROL(Vx5ThreeButtonsView, kerningButton)
VX_CONTROL(Vx5ThreeButtonsView, baseLineButtons)
VX_CONTROL(Vx6ToolbarPopupButton, docWidthMenuButton)
VX_CONTROL(EncodingPopUpButton, toolbarEncodingMenu)
VX_CONTROL(QComboBox, toolbarLineEndingsMenu)
VX_CONTROL(Vx5SearchField, searchField)
VX_CONTROL(Vx5SearchField, replaceField)
#undef VX_CONTROL

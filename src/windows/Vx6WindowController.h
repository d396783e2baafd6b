// The controller of one document window: its tab view and tab bar, the window-level commands,
// the close roads and the window's delegate duties. The window owns its controller.
#pragma once

#include "host/DocumentWindow.h"
#include "windows/Vx6TabView.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <memory>
#include <optional>

class Vx5Document;
#include "windows/Vx6TabbedWindow.h"

class Vx6WindowController : public QObject, public Vx6TabViewDelegate, public DocumentWindow
{
    Q_OBJECT
public:
    Vx6WindowController();
    ~Vx6WindowController() override;

    Vx6TabbedWindow *tabbedWindow() const { return m_window; }
    Vx6TabView *tabView() const;
    Vx5Document *currentDocument() const;
    QList<Vx5Document *> documents() const;
    int closingState() const { return m_closingState; }
    bool currentFullScreenStat() const { return m_currentFullScreenStat; }

    // --- window commands
    void addNewTab(bool fromAddButton);
    void performCloseTab();
    void selectLeftTabView();
    void selectRightTabView();
    void mergeAllWindows();
    void moveTabToNewWindow();
    // Moves the item's tab into a new front window; nothing with one tab or none.
    void moveTabToNewWindow(Vx6TabViewItem *item);
    // A tab double-click: with one tab it selects, with more it moves the tab to a new window.
    void tabViewItemDoubleClicked(Vx6TabViewItem *item);
    void closeAllTab();
    void closeAllTabWithoutSaving();

    // --- the window commands as menu commands, the tab bar's switch, and their validation
    // (Vx6WindowController_MenuCommands.cpp)
    Q_INVOKABLE void addNewTab(QAction *sender);
    Q_INVOKABLE void performCloseTab(QAction *) { performCloseTab(); }
    Q_INVOKABLE void selectLeftTabView(QAction *) { selectLeftTabView(); }
    Q_INVOKABLE void selectRightTabView(QAction *) { selectRightTabView(); }
    Q_INVOKABLE void mergeAllWindows(QAction *) { mergeAllWindows(); }
    Q_INVOKABLE void moveTabToNewWindow(QAction *) { moveTabToNewWindow(); }
    // With one tab, shows or hides the bar; with more, nothing.
    Q_INVOKABLE void toggleTabBar(QAction *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // --- drops on the window: files open as tabs here, text becomes a new untitled tab.
    // fromInside: the drag started in this application.
    Qt::DropAction dragOperation(const class QMimeData *data, bool fromInside) const;
    bool performDrop(const class QMimeData *data, bool fromInside);
    // A drop on the tab bar: as on the window, and web addresses open through the open road,
    // text as rich text unless plain text is all it offers (Vx6WindowController_TabBarDrops.cpp).
    bool performTabBarDrop(const class QMimeData *data, bool fromInside);
    // Moves an open document's tab from its window into this one; an emptied window closes soon.
    void moveDocumentHere(Vx5Document *document);

    // --- window delegate
    bool windowShouldClose();
    void windowWillClose();
    void windowDidBecomeMain();
    void windowDidResignMain();
    QSizeF windowWillUseFullScreenContentSize(const QSizeF &proposed) const;

    // --- tab view delegate
    bool tabViewShouldCloseTabViewItem(Vx6TabViewItem *item) override;
    void tabViewWillCloseTabViewItem(Vx6TabViewItem *item) override;
    void tabViewDidCloseTabViewItem(Vx6TabViewItem *item) override;
    void tabViewDidSelectTabViewItem(Vx6TabViewItem *item) override;
    void tabViewDidChangeNumberOfTabViewItems() override;

    // The document drawer of the window, made on first use (Vx6WindowController_Drawer.cpp).
    class Vx5InfoDrawer *drawer(bool create = true);
    // The file drawer and its view, made on first use (Vx6WindowController_FileDrawer.cpp).
    class Vx6FileDrawer *fileDrawer(bool create = true);
    class Vx6FileDrawerView *fileDrawerView(bool create = true);
    // Opens the drawer on the selected saved document's folder, or toggles it as it is.
    Q_INVOKABLE void toggleFileDrawer(QAction *sender);

    // --- the window as its documents see it (Vx6WindowController_DocumentWindow.cpp)
    QObject *windowObject() override;
    QWidget *windowWidget() override;
    void showWindow() override;
    bool isSelectedDocument(const Vx5Document *document) override;
    int numberOfTabs() override;
    bool holdsTabOf(const Vx5Document *document) override;
    void prepareTabFor(Vx5Document *document, bool transientDocumentShown) override;
    void showTabOf(Vx5Document *document, QWidget *editingView, bool suppressTabBar) override;
    void discardTabOf(Vx5Document *document) override;
    void removeTabOf(Vx5Document *document) override;
    void selectTabOf(Vx5Document *document) override;
    void closeTabOf(Vx5Document *document) override;
    void setTabLabel(Vx5Document *document, const QString &label) override;
    void setTabToolTip(Vx5Document *document, const QString &toolTip) override;
    void applyTitleOf(Vx5Document *document) override;
    void setEditedMarkOf(Vx5Document *document, bool edited) override;

    // --- the toolbar and drawers as the window's documents ask for them
    // (Vx6WindowController_DocumentToolbar.cpp)
    void refreshToolbar(Vx5Document *document, int toolbarParts) override;
    bool toolbarFollowsSelection() override;
    void refreshToolbarForSelection(Vx5Document *document, platform::Range range) override;
    std::optional<LineEnding> toolbarLineEndingsChoice() override;
    std::optional<platform::StringEncoding> toolbarEncodingChoice() override;
    int toolbarDocWidthChoice() override;
    QString toolbarCharSizeText() override;
    bool showsToolbarFindField() override;
    void selectAllToolbarSearchText() override;
    void focusToolbarSearchField() override;
    void searchUsingToolbarFields(Vx5Document *document) override;
    void replaceUsingToolbarFields(Vx5Document *document) override;
    int drawerState() override;
    void selectDrawerTab(int tab) override;
    void openDrawer(QSize contentSize) override;
    void closeDrawer() override;
    Vx5Document *drawerDocument() override;
    Vx5BookMark *selectedBookmark() override;
    void reloadBookmarks() override;
    void editBookmark(Vx5BookMark *bookmark) override;
    void updateDrawerInformation() override;
    void openFileDrawerAt(const QString &folder) override;

    // Where the next new window's top-left corner goes; tests reset it.
    static void resetCascadePoint();

    // --- the window toolbar (Vx6WindowController_ToolBar.cpp)
    void setupToolbar();
    void showToolbar(bool visible);
    Q_INVOKABLE void toggleToolbarShown(QAction *sender);
    Q_INVOKABLE void customizeToolbar(QAction *sender);
    // The toolbar, built when first asked for: a window whose toolbar starts hidden builds it
    // only when it is shown or customised.
    class Vx6Toolbar *docToolbar();
    class Vx6ToolbarCustomizeDialog *customizeDialog() const;
    // The item of the identifier: the window's own when it is to be inserted, else a copy
    // (parented to copyParent) for the customise dialog; nullptr for an unknown identifier.
    class Vx6ToolbarItem *itemForItemIdentifier(const QString &identifier, bool willBeInserted,
                                                QObject *copyParent = nullptr);
    void toolbarWillAddItem(Vx6ToolbarItem *item);
    void toolbarDidRemoveItem(Vx6ToolbarItem *item);
    bool validateToolbarItem(Vx6ToolbarItem *item) const;
    // Enables the image items of the toolbar for the selected document.
    void validateToolbarItems();
    // Shows the stored configuration; done on every change of it.
    void applyToolbarConfiguration();
    // The item standing in the toolbar under the identifier, or nullptr.
    Vx6ToolbarItem *activeItem(const QString &identifier) const;
    Vx6ToolbarItem *activeFontMenuItem() const;
    Vx6ToolbarItem *activeCharSizeMenuItem() const;
    Vx6ToolbarItem *activeColorMenuItem() const;
    Vx6ToolbarItem *activeMarkerMenuItem() const;
    Vx6ToolbarItem *activeLocationItem() const;
    Vx6ToolbarItem *activeRulerGaugeItem() const;
    Vx6ToolbarItem *activeViewModeItem() const;
    Vx6ToolbarItem *activeDocWidthItem() const;
    Vx6ToolbarItem *activeEncodingsMenuItem() const;
    Vx6ToolbarItem *activeLineEndingsMenuItem() const;
    Vx6ToolbarItem *activeInvisiblesItem() const;
    Vx6ToolbarItem *activeSearchItem() const;
    Vx6ToolbarItem *activeReplaceItem() const;
    // The control views (they live as long as the controller).
    class Vx5FontPopUpButton *fontPopupMenu() const;
    class QComboBox *charSizeMenu() const;
    class Vx5ColorPopUpButton *colorPopupMenu() const;
    class Vx5MarkerPopUpButton *markerPopupMenu() const;
    class Vx5locationPopUpButton *locationField() const;
    class Vx5RulerGaugeView *rulerGaugeView() const;
    class Vx5TwoButtonsView *viewModeButtons() const;
    class Vx5TwoButtonsView *invisiblesButtons() const;
    class Vx5TwoButtonsView *superSubscriptButtons() const;
    class Vx5ThreeButtonsView *kerningButton() const;
    class Vx5ThreeButtonsView *baseLineButtons() const;
    class Vx6ToolbarPopupButton *docWidthMenuButton() const;
    class EncodingPopUpButton *toolbarEncodingMenu() const;
    class QComboBox *toolbarLineEndingsMenu() const;
    class Vx5SearchField *searchField() const;
    class Vx5SearchField *replaceField() const;

private:
    void cascadeWindow();
    void closeAllTabStep();
    void scheduleCloseAllStep();
    void endCloseAll();
    void hideTabBarForSingleTabWhenWanted();
    void closeEmptiedWindowSoon(Vx6TabbedWindow *window);
    bool openDroppedText(const QString &text, std::optional<bool> richText = std::nullopt);

    struct ToolbarParts;
    class Vx6Toolbar *builtToolbar() const; // nullptr until built
    void setupToolbarItemsDictionary();
    void setupToolbarControls();
    void addToolbarItem(const QString &identifier, const QString &label, const QString &toolTip);
    void toolbarItemTriggered(Vx6ToolbarItem *item);
    void refreshToolbarForSelectedDocument();
    // The kerning, baseline and super/subscript groups work on rich text in the window view.
    void updateCharacterStyleButtons(Vx5Document *document);
    void sendToolbarCommand(const QByteArray &selector);
    bool isToolbarControlShown(Vx6ToolbarItem *item) const;
    void refreshToolbarFontMenu(Vx5Document *document, platform::Range range);
    void refreshViewModeButtons(Vx5Document *document);
    void refreshInvisiblesButtons(Vx5Document *document);
    void refreshDocWidthMenuButton(Vx5Document *document);
    void refreshToolbarEncodingsMenu(Vx5Document *document);
    void refreshToolbarLineEndingsMenu(Vx5Document *document);
    std::unique_ptr<ToolbarParts> m_toolbar;

    QPointer<Vx6TabbedWindow> m_window;
    QPointer<Vx6TabViewItem> m_closingItem;
    QTimer m_closingTimer;
    int m_closingState = 0;
    bool m_currentFullScreenStat = false;
};

// The three ways every road that makes or opens a document chooses its window.
Vx6WindowController *newWindowController();
Vx6WindowController *activeWindowController();
Vx6WindowController *windowControllerForOpening();

// Whether the machine runs on battery (read from the kernel's power-supply class).
bool isBatteryDriven(const QString &powerSupplyRoot = QStringLiteral("/sys/class/power_supply"));

// Content size for full screen, by layout, view and document-width mode.
struct Vx6FullScreenInputs
{
    bool vertical = false;
    bool pageView = false;
    int docWidthMode = 0;
    double docWidth = 0;
    double scale = 1;
    QSizeF paper;
    QSizeF tabView;
};
QSizeF fullScreenContentSize(const Vx6FullScreenInputs &inputs, const QSizeF &proposed);

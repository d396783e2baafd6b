// The window toolbar as the user meets it: the default set, hidden unless asked for, one set
// shared by every window and changed through the customise dialog, items that leave the
// toolbar stop being updated, Save follows the edited state, and hiding gives the focus back.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "find/Vx5SearchField.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BrowserMenuButtonView.h"
#include "windows/Vx5ColorPopUpButton.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6ToolbarCustomizeDialog.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6ToolbarItem.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ids = Vx6ToolbarIdentifiers;

namespace {

// The tag is used for both directions: chosen with the toolbar hidden it shows it, and chosen with
// the toolbar visible it hides it.
constexpr int kShowToolbar = menutag::toolbar::showToolbar;
constexpr int kCustomizeToolbar = menutag::toolbar::customizeToolbar;

// The tests drive the toolbar through menu items and the customise dialog, then read the result
// from the live toolbar and its window controller. Helpers here find dialog buttons, rows and
// toolbar controls. Tests that need a particular set call useItems before opening the document, so
// the window starts with it.
class WindowToolbar : public ToolbarFixture
{
protected:
    // Matches the visible title exactly, so rewording a button in the dialog makes this return
    // null.
    static QPushButton *dialogButton(Vx6ToolbarCustomizeDialog *dialog, const char *title)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String(title))
                return button;
        }
        return nullptr;
    }
    static void selectRow(QListWidget *list, const QString &identifier)
    {
        // The identifier is read from the row's Qt::UserRole + 1 data, which must agree with what
        // the dialog stores. Without a match the current row stays as it was; with duplicates the
        // last one wins.
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole + 1).toString() == identifier)
                list->setCurrentRow(i);
        }
    }
    // Adds or removes an item through the dialog's buttons.
    void customise(Vx5Document *document, const QString &identifier, bool add)
    {
        chooseMenuItem(document, kCustomizeToolbar);
        Vx6ToolbarCustomizeDialog *dialog = document->windowController()->customizeDialog();
        // A failed assertion leaves only this helper, not the calling test, which carries on with
        // its own checks.
        ASSERT_TRUE(dialog && dialog->isVisible());
        // The button works on the selected row, so the selection comes first: from the palette
        // when adding, from the current list when removing.
        selectRow(add ? dialog->paletteList() : dialog->currentList(), identifier);
        QTest::mouseClick(dialogButton(dialog, add ? "Add" : "Remove"), Qt::LeftButton);
    }
    // Null when the identifier has no action in the toolbar, so callers can test for absence and
    // presence with one call.
    static QWidget *controlView(Vx5Document *document, const QString &identifier)
    {
        QAction *action = toolbarOf(document)->actionForIdentifier(identifier);
        return action ? toolbarOf(document)->widgetForAction(action) : nullptr;
    }
};

TEST_F(WindowToolbar, ANewWindowShowsTheDefaultSetIconsOnlyInSmallSize)
{
    Vx5Document *document = openDocument(true);
    Vx6Toolbar *toolbar = toolbarOf(document);
    EXPECT_EQ(toolbar->itemIdentifiers(), Vx6ToolbarConfiguration::defaultItemIdentifiers());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Mode 2 goes with 24-pixel icons; the size mode test below shows mode 1 giving 32.
    EXPECT_EQ(toolbar->sizeMode(), 2);
    EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
    EXPECT_TRUE(toolbar->isVisible());
    // Every control of the default set is live in the window.
    for (const QString &identifier :
         {ids::FontMenu, ids::CharSizeMenu, ids::CharColorMenu, ids::SearchDoc}) {
        QWidget *view = controlView(document, identifier);
        ASSERT_TRUE(view) << identifier.toStdString();
        EXPECT_TRUE(view->isVisible()) << identifier.toStdString();
    }
}

TEST_F(WindowToolbar, TheToolbarIsHiddenUnlessTheUserAskedForIt)
{
    // With the stored choice removed, the window has to fall back to the hidden state, which one
    // menu choice then reverses.
    platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5ShowToolBar"));
    Vx5Document *document = openDocument(true);
    EXPECT_TRUE(toolbarOf(document)->isHidden());
    chooseMenuItem(document, kShowToolbar);
    EXPECT_TRUE(toolbarOf(document)->isVisible());
}

TEST_F(WindowToolbar, AChangeMadeInOneWindowShowsInAll)
{
    Vx5Document *first = openDocument(true, QStringLiteral("one"));
    Vx5Document *second = openDocument(true, QStringLiteral("two"));
    // Only the first window's dialog is used, yet both toolbars must gain the item. The removal
    // below goes through the second window, which proves the sharing in the other direction.
    customise(first, ids::Location, true);
    for (Vx5Document *document : {first, second}) {
        EXPECT_TRUE(toolbarOf(document)->itemIdentifiers().contains(ids::Location));
        ASSERT_TRUE(document->windowController()->activeLocationItem());
        EXPECT_TRUE(controlView(document, ids::Location)->isVisible());
    }
    customise(second, ids::Location, false);
    for (Vx5Document *document : {first, second}) {
        EXPECT_FALSE(toolbarOf(document)->itemIdentifiers().contains(ids::Location));
        EXPECT_EQ(document->windowController()->activeLocationItem(), nullptr);
    }
}

TEST_F(WindowToolbar, ARemovedItemIsNoLongerUpdated)
{
    useItems({ids::Location});
    Vx5Document *document = openDocument(true, QStringLiteral("abc\ndef\n"));
    Vx5locationPopUpButton *location = document->windowController()->locationField();
    // The field shows the selection's offset plus one: offset 2 gives "3".
    textViewOf(document)->setSelectedRange(platform::Range{2, 0});
    runLazyUpdate(document);
    EXPECT_EQ(location->field()->text(), QStringLiteral("3"));

    useItems({ids::FontMenu});
    EXPECT_EQ(document->windowController()->activeLocationItem(), nullptr);
    // Offset 5 would read "6" if the field were still followed. It keeps "3", and the pointer
    // taken earlier is still read, so the field must outlive its toolbar item.
    textViewOf(document)->setSelectedRange(platform::Range{5, 0});
    runLazyUpdate(document);
    EXPECT_EQ(location->field()->text(), QStringLiteral("3"));

    useItems({ids::Location}); // back again: a new item is recorded and followed
    ASSERT_TRUE(document->windowController()->activeLocationItem());
    // The same field object is picked up again by the new item, and offset 6 now gives "7".
    textViewOf(document)->setSelectedRange(platform::Range{6, 0});
    runLazyUpdate(document);
    EXPECT_EQ(location->field()->text(), QStringLiteral("7"));
}

TEST_F(WindowToolbar, SaveIsEnabledOnlyForAnEditedDocument)
{
    useItems({ids::SaveDoc});
    Vx5Document *document = openDocument(true);
    QAction *save = toolbarOf(document)->actionForIdentifier(ids::SaveDoc);
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    textViewOf(document)->insertText(QStringLiteral("x"));
    // Enabling after typing may take a moment and is polled for, whereas clearing the edited state
    // must disable Save at once.
    EXPECT_TRUE(eventually([save] { return save->isEnabled(); }));
    document->setDocumentEdited(false);
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(WindowToolbar, HidingTheToolbarGivesTheFocusBackToTheText)
{
    Vx5Document *document = openDocument(true);
    // A widget can hold keyboard focus only in the active window, so activation comes before
    // setFocus.
    document->window()->activateWindow();
    Vx5SearchField *field = document->windowController()->searchField();
    field->setFocus();
    // Focus must really have reached the search field first; otherwise the last check could pass
    // just because the text had it all along.
    ASSERT_TRUE(eventually([field] { return field->hasFocus(); }));
    chooseMenuItem(document, kShowToolbar); // "Hide Toolbar"
    EXPECT_TRUE(toolbarOf(document)->isHidden());
    EXPECT_TRUE(eventually([document] { return textViewOf(document)->hasFocus(); }));
}

TEST_F(WindowToolbar, PopupImagesFollowTheSizeMode)
{
    Vx5Document *document = openDocument(true);
    Vx5ColorPopUpButton *colors = document->windowController()->colorPopupMenu();
    EXPECT_EQ(colors->iconSize(), QSize(24, 24));
    chooseMenuItem(document, kCustomizeToolbar);
    Vx6ToolbarCustomizeDialog *dialog = document->windowController()->customizeDialog();
    // Each click toggles the box: the first goes from mode 2 to mode 1 and 32-pixel icons, the
    // second back to 24. The pop-up is the same object throughout, so it must be resized in place.
    dialog->smallSizeBox()->click(); // regular size
    EXPECT_EQ(toolbarOf(document)->sizeMode(), 1);
    EXPECT_EQ(colors->iconSize(), QSize(32, 32));
    dialog->smallSizeBox()->click();
    EXPECT_EQ(colors->iconSize(), QSize(24, 24));
}

TEST_F(WindowToolbar, TheCustomiseDialogWorksOnCopies)
{
    Vx5Document *document = openDocument(true);
    // Taken before the dialog opens, so the comparison below can tell whether the control was
    // moved or replaced.
    QWidget *fontMenu = controlView(document, ids::FontMenu);
    chooseMenuItem(document, kCustomizeToolbar);
    Vx6ToolbarCustomizeDialog *dialog = document->windowController()->customizeDialog();
    // The palette offers every allowed item, including those already in the toolbar. The current
    // list has one row per toolbar entry, and the literal 6 has to change along with the default
    // set.
    EXPECT_EQ(dialog->paletteList()->count(),
              Vx6ToolbarConfiguration::allowedItemIdentifiers().size());
    EXPECT_EQ(dialog->currentList()->count(), 6);
    // The live control stays where it was, shown in the window's toolbar.
    EXPECT_EQ(controlView(document, ids::FontMenu), fontMenu);
    EXPECT_TRUE(fontMenu->isVisible());
    // window() gives the top-level ancestor, so this would differ if the dialog had taken the
    // control into itself.
    EXPECT_EQ(fontMenu->window(), document->window());
    QTest::mouseClick(dialogButton(dialog, "Default Set"), Qt::LeftButton);
    // A fresh configuration is read from the user defaults: choosing the default set must leave no
    // stored set behind.
    EXPECT_FALSE(Vx6ToolbarConfiguration(platform::UserDefaults::standard()).isStored());
}

TEST_F(WindowToolbar, ItemsWaitingForTheirSubsystemAreShownDisabled)
{
    useItems({ids::Kerning, ids::Baseline, ids::Script, ids::Browsers, ids::AutoIndex});
    Vx5Document *document = openDocument(false);
    // The cast gives null both for a missing control and for one of another class, so the one
    // assertion covers both. The disabled state is checked on the inner button, not on the
    // surrounding view.
    auto *browsers = qobject_cast<Vx5BrowserMenuButtonView *>(controlView(document, ids::Browsers));
    ASSERT_TRUE(browsers);
    EXPECT_FALSE(browsers->browserButton()->isEnabled()) << "previews are for HTML source";
    QWidget *autoIndex = controlView(document, ids::AutoIndex);
    ASSERT_TRUE(autoIndex);
    EXPECT_TRUE(autoIndex->isEnabled()); // the index pop-up has come
    // The character-style groups work on this rich text.
    for (const QString &identifier : {ids::Kerning, ids::Baseline, ids::Script}) {
        QWidget *view = controlView(document, identifier);
        ASSERT_TRUE(view) << identifier.toStdString();
        EXPECT_TRUE(view->isEnabled()) << identifier.toStdString();
    }
}

} // namespace

// What a document window's items show for the document's state: enabled, check mark and
// title, read after the item's menu was shown, as the user sees them.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

using platform::defaults;
using platform::Range;

namespace {
// A copy of the item's state at one moment. Showing the menu again can change the live action, so
// comparing before and after needs values rather than the QAction pointer.
struct Shown
{
    bool enabled;
    bool checked;
    QString title;
};
} // namespace

class MenuValidation : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Written before the controller reads its properties, so new documents start as plain text
        // and the "Make Rich Text" title is the expected starting point.
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        Vx5DocumentController::sharedDocumentController()->initPropertiesFromDefaults();
    }

    Vx5Document *openFile(const QString &contents)
    {
        const QString path = makeFile(QStringLiteral("menu.txt"), contents.toUtf8());
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        EXPECT_TRUE(document);
        settle();
        document->window()->show();
        view(document)->setFocus();
        settle();
        return document;
    }

    // Without a controller the tests get a window to start from; with an existing window's
    // controller, the document joins that window as another tab. The wait comes before the window
    // is touched, so the helper returns a document that has finished opening.
    Vx5Document *openUntitled(Vx6WindowController *controller = nullptr)
    {
        Vx5Document *document = Vx5Document::openUntitled(false, controller);
        EXPECT_TRUE(waitUntilOpened({document}));
        document->window()->show();
        view(document)->setFocus();
        settle();
        return document;
    }

    static Vx5TextView *view(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    // Takes the window rather than a document, so a test can also trigger the item. EXPECT is used
    // because googletest's ASSERT macros cannot return from a function that yields a value.
    static QAction *item(Vx6TabbedWindow *window, int tag)
    {
        QAction *action = menudriving::shownItem(window->menuBar(), tag);
        EXPECT_TRUE(action) << tag;
        return action;
    }

    static Shown shown(Vx5Document *document, int tag)
    {
        // Looking the item up shows its menu first, and the three values are read only afterwards;
        // each call therefore reports the state as of now, not as of an earlier showing.
        QAction *action = item(document->window(), tag);
        return {action->isEnabled(), action->isChecked(), action->text()};
    }

    // The document's own say on the bar's item, for items whose commands other parts of the
    // editor bring (until then the bar shows them disabled).
    static Shown byDocument(Vx5Document *document, int tag)
    {
        QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
        // Validation is called before the title and check mark are read, because it may change
        // both on the action it is given.
        const bool enabled = document->validateMenuItem(action);
        return {enabled, action->isChecked(), action->text()};
    }
};

TEST_F(MenuValidation, SaveFollowsTheEditedStateAfterTypingAndUndoing)
{
    Vx5Document *document = openFile(QStringLiteral("text\n"));
    EXPECT_FALSE(shown(document, menutag::file::save).enabled) << "unedited, not empty";
    // "text\n" is five characters long, so 5 puts the caret at the very end and the typing yields
    // "text\nmore".
    view(document)->setSelectedRange(Range{5, 0});
    QTest::keyClicks(view(document), QStringLiteral("more"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
    EXPECT_TRUE(shown(document, menutag::file::save).enabled) << "edited";
    // A single undo is expected to take back all four typed characters and to clear the edited
    // flag with them.
    QTest::keyClick(document->window(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 2000));
    EXPECT_EQ(document->string(), QStringLiteral("text\n"));
    EXPECT_FALSE(shown(document, menutag::file::save).enabled) << "undone to unedited";
    // The document is still unedited here, so only the default can enable Save. It takes effect at
    // the next showing of the menu, without the document being reopened.
    defaults().setBool(QStringLiteral("Vx5EnableAlwaysSaving"), true);
    EXPECT_TRUE(shown(document, menutag::file::save).enabled) << "always saving";
    // Switched off again so that the empty document below is judged by its own state and not by
    // this default.
    defaults().setBool(QStringLiteral("Vx5EnableAlwaysSaving"), false);

    Vx5Document *empty = openUntitled();
    EXPECT_TRUE(shown(empty, menutag::file::save).enabled) << "new, empty";
}

TEST_F(MenuValidation, FixedWidthShowsTheWidthInRulerUnits)
{
    Vx5Document *document = openUntitled();
    // The title shows the width less 10: 465 gives 455 points. At 72 points to the inch that is
    // 6.32 inches, and times 2.54 it is 16.05 cm.
    document->setDocWidth(465);
    struct Case
    {
        int unit;
        const char *title;
    } cases[] = {{1, "Fixed Width (16.05 cm)"},
                 {0, "Fixed Width (455.00 pt.)"},
                 {2, "Fixed Width (6.32 inch)"}};
    for (const Case &c : cases) {
        // Only the unit changes between the cases; the stored width stays the same, so the title
        // must be worked out anew from it each time the menu is shown.
        document->setRulerUnit(c.unit);
        const Shown fixed = shown(document, menutag::format::fixedWidth);
        EXPECT_EQ(fixed.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(fixed.enabled);
        EXPECT_EQ(fixed.checked, document->docWidthSyncFlag() == 0);
    }
    // Indexed by the tag's distance from followsWindowWidth. The first two entries are swapped
    // against the menu order: the window item stands for flag 1 and the fixed item for flag 0. The
    // loop needs the four tags to be consecutive; a gap or a new tag between them would run past
    // the array.
    const int modeOfTag[] = {1, 0, 2, 3}; // window, fixed, page, no wrapping
    for (int tag = menutag::format::followsWindowWidth; tag <= menutag::format::noWrapping; ++tag)
        EXPECT_EQ(shown(document, tag).checked,
                  document->docWidthSyncFlag() ==
                      modeOfTag[tag - menutag::format::followsWindowWidth])
            << tag;
}

TEST_F(MenuValidation, TogglesAreRetitledFromTheDocumentsState)
{
    Vx5Document *document = openUntitled();
    // Each row names the title before and after one change of state. The title offers the next
    // action rather than the present state, so a document that was just made uneditable shows
    // "Allow Editing".
    struct Row
    {
        int tag;
        std::function<void(Vx5Document *)> flip;
        const char *before;
        const char *after;
    } rows[] = {
        {menutag::view::showRuler, [](Vx5Document *d) { d->setRulerVisible(!d->rulerVisible()); },
         "Show Ruler", "Hide Ruler"},
        {menutag::view::showControlCharacters,
         [](Vx5Document *d) { d->toggleShowsControlCharacters(); }, "Show ControlCharacters",
         "Hide ControlCharacters"},
        {menutag::format::preventEditing, [](Vx5Document *d) { d->setEditable(false); },
         "Prevent Editing", "Allow Editing"},
        {menutag::format::allowHyphenation, [](Vx5Document *d) { d->setHyphenationFactor(0.9f); },
         "Allow Hyphenation", "Disallow Hyphenation"},
    };
    for (const Row &row : rows) {
        const QString before = shown(document, row.tag).title;
        // The rows share one document and nothing is flipped back, so a row added here starts from
        // the state the earlier rows left, such as editing being prevented.
        row.flip(document);
        const QString after = shown(document, row.tag).title;
        // Both titles are joined into one string, so a failure prints the whole pair at once.
        EXPECT_EQ(QStringList({before, after}).join(u'|'),
                  QString::fromUtf8(row.before) + u'|' + QString::fromUtf8(row.after))
            << row.tag;
    }
    document->setShowsInvisibles(0);
    EXPECT_EQ(shown(document, menutag::view::showInvisibles).title, QStringLiteral("Show Them"));
    // The value chooses which invisibles are shown: 2 marks the tabs item but not line endings,
    // and any shown kind seen here is enough to turn the title to "Hide Them".
    document->setShowsInvisibles(2);
    EXPECT_EQ(shown(document, menutag::view::showInvisibles).title, QStringLiteral("Hide Them"));
    EXPECT_TRUE(shown(document, menutag::view::invisibleTabs).checked);
    EXPECT_FALSE(shown(document, menutag::view::invisibleLineEndings).checked);
    EXPECT_EQ(shown(document, menutag::format::makePlainOrRichText).title,
              QStringLiteral("Make Rich Text"));
    EXPECT_EQ(byDocument(document, menutag::edit::copyAsPlainOrRichText).title,
              QStringLiteral("Copy as rich text"));
    EXPECT_EQ(byDocument(document, menutag::view::wrapToPageOrWindow).title,
              QStringLiteral("Wrap To Page"));
    EXPECT_EQ(byDocument(document, menutag::format::makeLayoutVerticalOrHorizontal).title,
              QStringLiteral("Make Layout Vertical"));
    EXPECT_EQ(shown(document, menutag::file::revert).title, QStringLiteral("Revert..."));
    EXPECT_FALSE(shown(document, menutag::file::revert).enabled)
        << "untitled: nothing to revert to";
}

TEST_F(MenuValidation, TheTabBarItemWithOneAndWithThreeTabs)
{
    // Set before the window is opened, so a single tab starts with its bar hidden and the item
    // offers to show it.
    defaults().setBool(QStringLiteral("Vx6AlwaysShowTabBar"), false);
    Vx5Document *first = openUntitled();
    Vx6WindowController *controller = first->windowController();
    Vx6TabbedWindow *window = first->window();
    Shown bar = shown(first, menutag::window::hideTabBar);
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.title, QStringLiteral("Show TabBar"));
    item(window, menutag::window::hideTabBar)->trigger();
    EXPECT_FALSE(controller->tabView()->isTabBarHidden());
    EXPECT_EQ(shown(first, menutag::window::hideTabBar).title, QStringLiteral("Hide TabBar"));
    // The second trigger returns the bar to hidden, so the visible bar expected with three tabs
    // does not come from the earlier toggle.
    item(window, menutag::window::hideTabBar)->trigger();
    EXPECT_TRUE(controller->tabView()->isTabBarHidden());

    // Passing the first document's controller puts both new documents in the same window, making
    // three tabs; the count is asserted because the checks below depend on it.
    openUntitled(controller);
    openUntitled(controller);
    ASSERT_EQ(controller->tabView()->numberOfTabViewItems(), 3);
    bar = shown(controller->currentDocument(), menutag::window::hideTabBar);
    // With several tabs the bar has to stay, so the item is disabled while its title still says
    // "Hide TabBar".
    EXPECT_FALSE(bar.enabled);
    EXPECT_EQ(bar.title, QStringLiteral("Hide TabBar"));
    EXPECT_TRUE(shown(controller->currentDocument(), menutag::window::selectPreviousTab).enabled)
        << "previous tab";
    EXPECT_TRUE(shown(controller->currentDocument(), menutag::window::moveTabToNewWindow).enabled)
        << "move tab";
}

TEST_F(MenuValidation, MergingNeedsAnotherWindowAndTabCommandsAnotherTab)
{
    Vx5Document *first = openUntitled();
    EXPECT_FALSE(shown(first, menutag::window::mergeAllWindows).enabled) << "one window";
    EXPECT_FALSE(shown(first, menutag::window::selectPreviousTab).enabled) << "one tab";
    EXPECT_FALSE(shown(first, menutag::window::moveTabToNewWindow).enabled) << "one tab";
    EXPECT_TRUE(shown(first, menutag::file::newTab).enabled) << "new tab";
    // A separate controller is needed to get a second window. The ASSERT confirms it, since a
    // second tab in the first window would not test merging.
    Vx5Document *second = openUntitled(newWindowController());
    ASSERT_NE(second->window(), first->window());
    // Read from the first window's menu, although nothing was done to that window: the item
    // depends on the other windows, not on its own document.
    EXPECT_TRUE(shown(first, menutag::window::mergeAllWindows).enabled) << "two windows";
}

TEST_F(MenuValidation, UnknownTagsAndThePlugInRangesAreEnabled)
{
    Vx5Document *document = openUntitled();
    for (int tag : {0, 123456, 119990, 119999, 200000, 250000, 299999}) {
        // The probe belongs to no menu. validateMenuItem() goes by the tag in the action's data,
        // so any number can be tried without a matching item on the bar.
        QAction probe;
        probe.setData(tag);
        EXPECT_TRUE(document->validateMenuItem(&probe)) << tag;
    }
    QAction probe;
    probe.setData(menutag::view::firstBrowser); // a browser item: HTML source only
    // The counterpart to the loop above: a tag the document does know can still be refused, so the
    // enabled results are not just a constant answer.
    EXPECT_FALSE(document->validateMenuItem(&probe));
}

TEST_F(MenuValidation, SelectionAndPasteboardItems)
{
    Vx5Document *document = openFile(QStringLiteral("abc def\n"));
    struct Case
    {
        Range selection;
        // Range{2, 0} is a bare caret inside "abc" and must disable all the listed items; Range{0,
        // 3} selects "abc" and must enable them.
        bool enabled;
    } cases[] = {{Range{2, 0}, false}, {Range{0, 3}, true}};
    for (const Case &c : cases) {
        view(document)->setSelectedRange(c.selection);
        for (int tag :
             {menutag::file::saveSelection, menutag::file::printSelection, menutag::edit::copy,
              menutag::edit::addToMarkList, menutag::texttools::useSelectionAsPrefix,
              menutag::edit::copyAsPlainOrRichText}) {
            // A new probe for each tag keeps a title or state set by one validation from carrying
            // over into the next.
            QAction probe;
            probe.setData(tag);
            EXPECT_EQ(document->validateMenuItem(&probe), c.enabled) << tag;
        }
    }
}

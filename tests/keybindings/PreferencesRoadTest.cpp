// The preferences from the user's seat: the window opened from its menu item, panes walked
// with Next, settings changed and found stored or removed, then a copy of "System Defaults"
// edited in the Key Bindings pane with real keys, and the menus and text view following.
#include "DocumentWindowFixture.h"
#include "KeyBindPaneTestSupport.h"

#include "app/Vx5MainMenu.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5KeyFieldEditor.h"
#include "prefs/Vx5KeyOutlineView.h"
#include "prefs/Vx5KeyTableView.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefPane.h"
#include "prefs/Vx6PrefsWindow.h"
#include "support/MenuDriving.h"
#include "views/TextFunctions.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QSignalSpy>

using platform::defaults;

namespace mod = views::modifierUnit;
using platform::Range;
using platform::UserDefaults;

namespace {
constexpr int kPreferencesTag = menutag::edit::preferences;
constexpr int kPastePlainTag = menutag::edit::pasteAsPlainText;
const QString kRoadEnd = "moveToEndOfParagraph:";

void clickBox(QCheckBox *box)
{
    ASSERT_TRUE(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}
} // namespace

class PreferencesRoad : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        routeKeysAsTheApplicationDoes();
        Vx5KeyBindingSets::installAsKeyBindingSource();
        showDocument();
    }
    void TearDown() override
    {
        Vx6PrefController::sharedPrefsController()->setPrefsWindow(nullptr);
        settle();
        Vx5KeyBindingSets().chooseSet(Vx5KeyBindingSets::systemDefaultsName);
        views::KeyBindingSource::setProvider({});
        EditorFixture::TearDown();
    }
    Vx6PrefsWindow *prefsWindow() const
    {
        return Vx6PrefController::sharedPrefsController()->prefsWindow();
    }
    QString activePane() const
    {
        return prefsWindow()->activePane() ? prefsWindow()->activePane()->identifier() : QString();
    }
    template <typename Control> Control *control(const char *name) const
    {
        return prefsWindow()->findChild<Control *>(QString::fromLatin1(name));
    }
    void next()
    {
        prefsWindow()->nextAction()->trigger();
        settle();
    }
};

TEST_F(PreferencesRoad, PanesWalkedSettingsStoredAndAKeyBindingSetEditedAndFollowed)
{
    QAction *preferences = menudriving::shownItem(window->menuBar(), kPreferencesTag);
    ASSERT_TRUE(preferences && preferences->isEnabled());
    preferences->trigger();
    ASSERT_TRUE(prefsWindow());
    activate(prefsWindow());
    prefsWindow()->paneAction("General")->trigger();
    ASSERT_EQ(activePane(), "General");

    // General: a switch on is stored, off again leaves no key.
    clickBox(control<QCheckBox>("chkBoxSmartQuotes"));
    EXPECT_TRUE(defaults().boolForKey("Vx6_SmarkQuotesEditing"));
    clickBox(control<QCheckBox>("chkBoxSmartQuotes"));
    EXPECT_FALSE(defaults().hasUserValue("Vx6_SmarkQuotesEditing"));

    // New Document: a typed property, confirmed by the walk when the pane is left.
    next();
    ASSERT_EQ(activePane(), "New Document");
    QLineEdit *author = control<QLineEdit>("propertyAuthor");
    ASSERT_TRUE(author);
    author->setFocus();
    QTest::keyClicks(author, "Ann");
    next();
    ASSERT_EQ(activePane(), "Open");
    EXPECT_EQ(defaults().stringForKey("Vx5PropertyAuthor"), "Ann");

    // Open: a switch stored.
    clickBox(control<QCheckBox>("chkBoxAlwaysShowTabBar"));
    EXPECT_TRUE(defaults().boolForKey("Vx6AlwaysShowTabBar"));
    clickBox(control<QCheckBox>("chkBoxAlwaysShowTabBar"));
    EXPECT_FALSE(defaults().hasUserValue("Vx6AlwaysShowTabBar"));

    // Key Bindings: copy "System Defaults".
    prefsWindow()->paneAction("Key Bindings")->trigger();
    ASSERT_EQ(activePane(), "Key Bindings");
    auto *pane = control<Vx5KeyBindPrefView>("keyBindPrefView");
    ASSERT_TRUE(pane);
    QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
    auto *sheet = pane->findChild<Vx5NewKeyBindSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    activate(prefsWindow());
    EXPECT_EQ(Vx5KeyBindingSets().currentName(), "Copy of System Defaults");

    // Ctrl+Shift+K captured for Paste as Plain Text.
    Vx5KeyOutlineView *outline = pane->menuKeyOutlineView();
    ASSERT_TRUE(outline->selectItemWithTag(kPastePlainTag));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->visualRect(outline->currentIndex()).center());
    QTest::keyClick(outline, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QAction *pastePlain = Vx5MainMenu::actionWithTag(window->menuBar(), kPastePlainTag);
    EXPECT_EQ(pastePlain->shortcuts(), QList{QKeySequence("Ctrl+Shift+K")});

    // Meta+X Meta+S bound to the end of the paragraph in the key table.
    Vx5KeyTableView *table = pane->textKeyOutlineView();
    const int row = int(views::TextFunctions::names().indexOf(kRoadEnd));
    const int column = int(pane->commandKeys().keysetsOfFunction(kRoadEnd).size()) + 1;
    ASSERT_LE(column, 3);
    table->scrollTo(table->model()->index(row, column));
    const QPoint cell = table->cellRect(row, column).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<Vx5KeyFieldEditor *>(editor));
    QTest::keyClick(editor, Qt::Key_X, Qt::MetaModifier);
    QTest::keyClick(editor, Qt::Key_S, Qt::MetaModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(Vx5KeyBindingSets().boundValue(keyset(mod::control, u'x', mod::control, u's')),
              kRoadEnd);

    // The document follows: the menu item takes its new key, the view the two strokes.
    prefsWindow()->close();
    activate(window);
    view->setFocus();
    QSignalSpy chosen(pastePlain, &QAction::triggered);
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(chosen.count(), 1);
    view->setSelectedRange(Range{5, 0});
    QTest::keyClick(view, Qt::Key_X, Qt::MetaModifier);
    QTest::keyClick(view, Qt::Key_S, Qt::MetaModifier);
    EXPECT_EQ(view->selectedRange(), (Range{7, 0}));
    EXPECT_EQ(view->string(), "abc\ndef");
}

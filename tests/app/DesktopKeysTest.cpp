// Alt with a letter in a document window: the menu bar's mnemonic, unless a key binding
// takes the stroke.
#include "document/Vx5Document.h"
#include "support/EditorFixture.h"
#include "views/KeyBindingSource.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using views::KeyBindingSource;
using views::KeyStroke;

namespace {
// Null when no popup is open, and also when the open popup is not a menu.
QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}
} // namespace

// Each test sends key strokes to the text view of a fresh document and then looks at two results:
// which menu is open, if any, and what text the document received. A stroke must end up in one of
// them, never in both.
class DesktopKeys : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Key strokes and mnemonics depend on focus, so the document's window has to be the active
        // one.
        document = openInActiveWindow();
        ASSERT_TRUE(document);
        window = document->window();
        view = document->splitView()->firstTextView();
        settle();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its menu open, and an open popup would
        // take the keys of the next test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Puts back the state without a provider, so that a binding added by one test does not
        // reach the others.
        KeyBindingSource::setProvider({});
        EditorFixture::TearDown();
    }

    Vx5Document *document = nullptr;
    Vx6TabbedWindow *window = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(DesktopKeys, EveryMenuTitleHasItsOwnMnemonic)
{
    QStringList letters;
    for (QAction *menu : window->menuBar()->actions()) {
        // Takes the character after the ampersand in lower case, so "&File" gives f. Case must not
        // count, because Alt with a letter doesn't tell the two apart.
        const QRegularExpressionMatch mnemonic =
            QRegularExpression(QStringLiteral("&(\\w)")).match(menu->text());
        ASSERT_TRUE(mnemonic.hasMatch()) << menu->text().toStdString();
        letters.append(mnemonic.captured(1).toLower());
    }
    letters.removeDuplicates();
    // Duplicates were removed above, so two titles sharing a letter make the list shorter than the
    // menu bar.
    EXPECT_EQ(letters.size(), window->menuBar()->actions().size());
}

TEST_F(DesktopKeys, AltLetterOpensTheMenuWithThatMnemonicAndTypesNothing)
{
    struct Case
    {
        Qt::Key key;
        const char *menuTitle; // "" when no menu has the letter
    } cases[] = {{Qt::Key_F, "&File"}, {Qt::Key_W, "&Window"}, {Qt::Key_Q, ""}};
    for (const Case &c : cases) {
        QTest::keyClick(view, c.key, Qt::AltModifier);
        settle();
        QMenu *menu = openMenu();
        if (*c.menuTitle) {
            ASSERT_TRUE(menu) << c.menuTitle;
            EXPECT_EQ(menu->title(), QString::fromUtf8(c.menuTitle));
            // The menu has to close before the next round, or it would take the next stroke
            // itself.
            menu->close();
            settle();
        } else {
            EXPECT_FALSE(menu);
        }
        EXPECT_EQ(document->string(), QString()) << c.menuTitle;
        view->setFocus();
    }
}

TEST_F(DesktopKeys, AnAltStrokeABindingTakesRunsTheCommandInstead)
{
    views::KeyBindingDictionary bindings = KeyBindingSource::builtInTextBindings();
    // Added on top of the built-in bindings, so that only Alt+F changes its meaning. The same
    // stroke opens the File menu in the test above.
    bindings.insert(KeyStroke{views::modifierUnit::option, u'f'}.keyset(),
                    QStringLiteral("insertTab:"));
    // The bindings are captured by value, since the provider stays installed until TearDown(),
    // when this local variable no longer exists.
    KeyBindingSource::setProvider([bindings] { return bindings; });
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    settle();
    EXPECT_FALSE(openMenu());
    EXPECT_EQ(document->string(), QStringLiteral("\t"));
}

TEST_F(DesktopKeys, PlainLettersStillTypeWithTheMenuBarPresent)
{
    // The text starts with f, and F follows with Shift, so both forms of the File menu's letter
    // are typed without Alt.
    QTest::keyClicks(view, QStringLiteral("file"));
    QTest::keyClick(view, 'F', Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(openMenu());
    EXPECT_EQ(document->string(), QStringLiteral("fileF"));
}

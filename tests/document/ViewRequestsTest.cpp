// What the editing view asks of its document, reached as the user reaches it: keys typed and
// bound keys pressed in a document window, the Completion item of the menu bar. A command whose
// subsystem is not installed is refused (a beep, a disabled item), never silently dropped.
#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"
#include "views/KeyBindingSource.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <optional>

using platform::defaults;
using platform::Range;
using views::KeyBindingDictionary;
using views::KeyBindingSource;
using views::KeyStroke;

namespace {

// Both reading the item's state and choosing it go by this number, so the checks and the click
// concern the same menu item.
constexpr int completionItem = 122100;

// Meta+J, bound to nothing by the built-in set.
QString boundKeyset()
{
    // The table presses this stroke as Qt::Key_J with Qt::MetaModifier. The two spellings have to
    // stay in step, or the press would miss the binding.
    return KeyStroke{views::modifierUnit::control, u'j'}.keyset();
}

// The built-in bindings plus Meta+J for the command, for as long as it lives.
class BoundKey
{
public:
    explicit BoundKey(const QString &command)
    {
        // Starting from the built-in set keeps the other keys working, so a row differs from
        // normal use by one binding only.
        KeyBindingDictionary bindings = KeyBindingSource::builtInTextBindings();
        bindings.insert(boundKeyset(), command);
        // The provider outlives this constructor, so it captures the dictionary by value; a
        // reference would dangle as soon as the constructor returned.
        KeyBindingSource::setProvider([bindings] { return bindings; });
    }
    // The provider is shared by the whole process. Clearing it here keeps the extra key from
    // reaching the next test.
    ~BoundKey() { KeyBindingSource::setProvider({}); }
};

class ViewRequestsFixture : public EditorFixture
{
protected:
    void TearDown() override
    {
        // The hook is shared state, and the one installed by the key test refers to a local list
        // of that test. It must be gone before another test can trigger it.
        Vx5DocumentHooks::shared().replaceAllInSelection = nullptr;
        EditorFixture::TearDown();
    }
    // The file opened in a window, its first text view focused with the caret at the index.
    Vx5TextView *open(const QString &name, const QByteArray &contents, qsizetype caret)
    {
        document = Vx5Document::openDocumentWithPath(makeFile(name, contents), nullptr);
        // Opening finishes later than the call that starts it, so the view is fetched only after
        // the wait. A null return means the file did not open, and the tests stop on it.
        if (!document || !waitUntilOpened({document}))
            return nullptr;
        Vx5TextView *view = document->splitView()->firstTextView();
        view->setFocus();
        view->setSelectedRange(Range{caret, 0});
        return view;
    }

    // Set by open(), so it may be read only once open() has returned a view.
    Vx5Document *document = nullptr;
};

// --- keys whose work the document does

struct KeyCase
{
    const char *name;
    const char *fileName;
    QByteArray contents;
    // An index into the text. The files here are plain ASCII, so it equals the byte offset: 61 is
    // the end of the XHTML contents and 19 the end of the HTML ones.
    qsizetype caret;
    QString boundCommand; // empty: the key itself
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool finderInstalled;
    QString expectedText;
    Range expectedSelection;
    bool beeps;
};

class DocumentAnswersKeys : public ViewRequestsFixture,
                            public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(DocumentAnswersKeys, AsTheUserSeesIt)
{
    // One row is one window and one key press; text, selection and beep are then compared
    // together, so a command that does half its work still fails.
    const KeyCase &row = GetParam();
    QStringList replaced; // what the stand-in for the finder was asked to replace
    Vx5DocumentHooks::shared().replaceAllInSelection = nullptr;
    if (row.finderInstalled) {
        Vx5DocumentHooks::shared().replaceAllInSelection =
            [&replaced](Vx5Document *, const QString &pattern, const QString &replacement) {
                // Pattern and replacement are joined into one string, so a single list comparison
                // checks both the arguments and the number of calls.
                replaced << pattern + QStringLiteral(" -> ") + replacement;
            };
    }
    Vx5TextView *view = open(QString::fromLatin1(row.fileName), row.contents, row.caret);
    ASSERT_TRUE(view);
    // Optional because a BoundKey installs its binding on construction, and rows without a command
    // must run with the provider untouched. Once filled it lasts until the test ends.
    std::optional<BoundKey> binding;
    if (!row.boundCommand.isEmpty())
        binding.emplace(row.boundCommand);
    // The counter is a running total, so only the difference across the key press says whether
    // this key beeped.
    const quint64 beeps = platform::Alert::beepCount();

    QTest::keyClick(view, row.key, row.modifiers);

    EXPECT_EQ(document->string(), row.expectedText);
    EXPECT_EQ(view->selectedRange(), row.expectedSelection);
    EXPECT_EQ(platform::Alert::beepCount() - beeps, row.beeps ? 1u : 0u);
    if (row.finderInstalled) {
        EXPECT_EQ(replaced, QStringList{QStringLiteral("^ -> \\t")});
    }
}

const QByteArray xhtml = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\n<p>";
const QByteArray html = "<!DOCTYPE html>\n<p>";

// Caret 1 in "one\ntwo\n" is after the "o"; a line down is the same column of "two", 4 + 1 = 5.
// Shift Right with the finder widens the selection to the paragraph "one\n", hence {0, 4}, while
// without it the caret stays at 1. "<br />" adds six characters, 61 to 67, and "<br>" four, 19 to
// 23.
INSTANTIATE_TEST_SUITE_P(
    Document, DocumentAnswersKeys,
    ::testing::Values(
        KeyCase{"Shift Return in XHTML source closes its break tag",
                "page.html",
                xhtml,
                61,
                {},
                Qt::Key_Return,
                Qt::ShiftModifier,
                false,
                QString::fromLatin1(xhtml + "<br />"),
                Range{67, 0},
                false},
        KeyCase{"Shift Return in HTML source writes a break tag",
                "page.html",
                html,
                19,
                {},
                Qt::Key_Return,
                Qt::ShiftModifier,
                false,
                QString::fromLatin1(html + "<br>"),
                Range{23, 0},
                false},
        KeyCase{"A key bound to a move that scrolls moves the caret down a line", "lines.txt",
                "one\ntwo\n", 1, QStringLiteral("moveDownAndScroll:"), Qt::Key_J, Qt::MetaModifier,
                false, QStringLiteral("one\ntwo\n"), Range{5, 0}, false},
        KeyCase{"A key bound to Shift Right beeps while the finder is not there", "lines.txt",
                "one\ntwo\n", 1, QStringLiteral("shiftRight:"), Qt::Key_J, Qt::MetaModifier, false,
                QStringLiteral("one\ntwo\n"), Range{1, 0}, true},
        KeyCase{"A key bound to Shift Right asks the finder for the paragraph", "lines.txt",
                "one\ntwo\n", 1, QStringLiteral("shiftRight:"), Qt::Key_J, Qt::MetaModifier, true,
                QStringLiteral("one\ntwo\n"), Range{0, 4}, false},
        KeyCase{"A key bound to a command of no text function beeps", "lines.txt", "one\n", 1,
                QStringLiteral("saveDocument:"), Qt::Key_J, Qt::MetaModifier, false,
                QStringLiteral("one\n"), Range{1, 0}, true}),
    [](const auto &info) { return vxtest::testName(info.param.name); });

// --- completion while typing

class CompletionWhileTyping : public ViewRequestsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the settings must be in place before a test opens
        // its document.
        ViewRequestsFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        // The common dictionary, in use, knows one word.
        defaults().setDictionary(
            QStringLiteral("Vx6CommonCompletionDict"),
            {{"Vx6CompletionSetNameKey", "Common Dictionary"},
             {"Vx6CompletionUseGeneralDic", true},
             {"Vx6CompletionSetWordsKey", QVariantList{QStringLiteral("abcdef")}}});
    }
    // Opening its menu validates the item: enabled state and check mark.
    QAction *completionMenuItem() const
    {
        return menudriving::shownItem(document->window()->menuBar(), completionItem);
    }
};

TEST_F(CompletionWhileTyping, TheItemTurnsTheModeOnAndAPauseAfterALetterCompletes)
{
    defaults().setBool(QStringLiteral("Vx6AutoCompletion"), false);
    // With no delay the list is due as soon as events are processed, so the wait below stays
    // short.
    defaults().setDouble(QStringLiteral("Vx6CompletionDelay"), 0.0);
    Vx5TextView *view = open(QStringLiteral("words.txt"), "", 0);
    ASSERT_TRUE(view);
    EXPECT_FALSE(completionMenuItem()->isChecked());
    ASSERT_TRUE(menudriving::choose(document, completionItem));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx6AutoCompletion")));
    EXPECT_TRUE(completionMenuItem()->isChecked());

    QTest::keyClicks(view, QStringLiteral("abc"));
    ASSERT_TRUE(eventually([view] { return view->completionPopup() != nullptr; }));
    // Three letters were typed into an empty file, so the completion belongs at index 3.
    EXPECT_EQ(document->completionInsertionIndex(), 3);
}

TEST_F(CompletionWhileTyping, MovingTheCaretBeforeThePauseEndsCompletesNothing)
{
    defaults().setBool(QStringLiteral("Vx6AutoCompletion"), true);
    // Long enough that the timer cannot run out between the typing and the arrow key.
    defaults().setDouble(QStringLiteral("Vx6CompletionDelay"), 60.0);
    Vx5TextView *view = open(QStringLiteral("words.txt"), "", 0);
    ASSERT_TRUE(view);
    QTest::keyClicks(view, QStringLiteral("abc"));
    // Without a running timer here, the check after the arrow key would pass without proving
    // anything.
    ASSERT_TRUE(document->isCompletionTimerActive());
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_FALSE(document->isCompletionTimerActive());
    EXPECT_EQ(view->completionPopup(), nullptr);
}

} // namespace

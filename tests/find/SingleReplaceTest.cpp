// Replace and Replace and Find on the front document, as the menu commands run them: the text,
// the selection, the status message, beeps and undo.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "support/FindSounds.h"
#include "views/Vx5TextView.h"

using platform::Range;

namespace {

// One row of the replace table: the text and selection a document opens with, the strings and
// option word handed to the finder, and what the replace command must leave behind in text, status
// message and sounds.
struct ReplaceCase
{
    const char *name;
    QString text;
    Range selection;
    QString findString;
    QString replaceString;
    // Option bits for the finder. The table uses 0 for a plain search that minds case, 0x1 to
    // ignore case and 0x8 for a regular expression.
    unsigned word;
    // A row whose expectedText equals its text counts as a refused replace: the test then checks
    // that the selection stayed and that there is nothing to undo, instead of trying an undo.
    QString expectedText;
    const char *status;
    QStringList sounds;
};

// These messages are compared whole with shortMessage(), so a change of wording or punctuation in
// the finder fails the rows that use them.
const char *const kNoMatch = "Selection doesn't match.";
const char *const kRegexError = "Regular Expression Error!";
const char *const kTooComplex = "Regular expression too complex for this text.";

// A plain find string must equal the whole selection: "abc" is refused for the four selected
// characters "abc ". A regular expression has to match at the selection's start but may stop
// earlier, so "a" on "abc" gives "Xbc". The lookbehind row selects the b of "xabc", and its a lies
// outside the selection, so the pattern must see the text around it. In the too complex row the
// "!" keeps $ from matching after the 40 letters, and a backtracking matcher then tries a huge
// number of ways to split them into a and aa.
const ReplaceCase kReplaceCases[] = {
    {"plain", "abc def", {0, 3}, "abc", "XYZ", 0, "XYZ def", "", {}},
    {"plain ignoring case", "ABC def", {0, 3}, "abc", "XYZ", 0x1, "XYZ def", "", {}},
    {"plain minding case", "ABC def", {0, 3}, "abc", "XYZ", 0, "ABC def", kNoMatch, {kBeep}},
    {"plain selection longer than the match",
     "abc def",
     {0, 4},
     "abc",
     "X",
     0,
     "abc def",
     kNoMatch,
     {kBeep}},
    {"plain empty selection", "abc def", {0, 0}, "abc", "X", 0, "abc def", kNoMatch, {kBeep}},
    {"regex replaces only the matched part", "abc", {0, 3}, "a", "X", 0x8, "Xbc", "", {}},
    {"regex match not at the selection start",
     "abc",
     {0, 3},
     "b",
     "X",
     0x8,
     "abc",
     kNoMatch,
     {kBeep}},
    {"regex match found through the whole text",
     "xabc",
     {2, 1},
     "(?<=a)b",
     "X",
     0x8,
     "xaXc",
     "",
     {}},
    {"regex groups in the template",
     "john smith",
     {0, 10},
     "(\\w+) (\\w+)",
     "\\2 \\1",
     0x8,
     "smith john",
     "",
     {}},
    {"regex escape character alone", "abc", {0, 1}, "a", "\\", 0x8, "abc", kRegexError, {kBeep}},
    {"regex template ending in the escape character",
     "abc",
     {0, 1},
     "a",
     "x\\",
     0x8,
     "abc",
     kRegexError,
     {kBeep}},
    {"regex bad pattern", "abc", {0, 1}, "a(", "x", 0x8, "abc", kRegexError, {kBeep}},
    {"regex too complex",
     QString(40, u'a') + u'!',
     {0, 41},
     "(a|aa)+$",
     "x",
     0x8,
     QString(40, u'a') + u'!',
     kTooComplex,
     {kBeep}},
};

class SingleReplace : public FindFixture, public ::testing::WithParamInterface<ReplaceCase>
{
};

// Runs one row through the replace command and checks text, message and sounds, then takes one of
// two endings: a changed text must come back with undo, an unchanged one must have left no trace.
TEST_P(SingleReplace, ReplacesTheSelectedMatch)
{
    const ReplaceCase &c = GetParam();
    Vx5Document *document = openDocument(c.text, c.selection);
    ASSERT_TRUE(document);
    setOptionWord(c.word);
    finder().setFind(c.findString, c.replaceString);
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), c.expectedText);
    // Successful rows carry "" here, so a message left after a good replace fails them. QString
    // compares null and empty as equal, so either form of no message passes.
    EXPECT_EQ(document->shortMessage(), QString::fromUtf8(c.status));
    EXPECT_EQ(sounds, c.sounds);
    if (c.expectedText != c.text) {
        // A single undo has to restore the full text, so the replace must be one undo step, also
        // where a template put in several groups.
        document->undoManager()->undo();
        EXPECT_EQ(textOf(document), c.text);
    } else {
        // A refused replace must not move the selection, or the user would lose the place, and
        // must not leave an undo step that does nothing.
        EXPECT_EQ(viewOf(document)->selectedRange(), c.selection);
        EXPECT_FALSE(document->undoManager()->canUndo());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleReplace, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase> &info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and wants them unique, so "plain ignoring case" becomes
                             // plain_ignoring_case. Spaces are the one thing converted here: a new
                             // row's name must do without punctuation and differ from the others.
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

class Replace : public FindFixture
{
};

TEST_F(Replace, TheYenSignAloneIsAnErrorWhenItIsTheEscapeCharacter)
{
    // 165 is 0xA5, the code of the yen sign, which makes it the escape character in place of the
    // backslash that the table's rows use.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5RegExpEscapeChar"), 165);
    Vx5Document *document = openDocument(QStringLiteral("abc"), {0, 1});
    setOptionWord(0x8);
    finder().setFind(QStringLiteral("a"), QStringLiteral("\u00A5"));
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("abc"));
    EXPECT_EQ(document->shortMessage(), QString::fromUtf8(kRegexError));
    // The refused replace left "a" selected, so the same selection serves again. With the yen sign
    // as escape, the template is group 1 twice: "a" becomes "aa" and "abc" becomes "aabc".
    finder().setFind(QStringLiteral("(a)"), QStringLiteral("\u00A51\u00A51"));
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("aabc"));
}

TEST_F(Replace, TakesBothStringsFromThePanel)
{
    // The finder gets a pointer to this local object, so the panel has to live until the replace
    // is done. No setFind here: both strings can come from the fields alone, which are filled
    // after the panel was attached and so must be read when the command runs.
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    Vx5Document *document = openDocument(QStringLiteral("one two"), {4, 3});
    panel.findField = QStringLiteral("two");
    panel.replaceField = QStringLiteral("2");
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("one 2"));
    EXPECT_EQ(finder().replaceString(), QStringLiteral("2"));
}

TEST_F(Replace, AnEmptyReplaceFieldDeletesTheMatch)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    Vx5Document *document = openDocument(QStringLiteral("one two"), {3, 4});
    panel.findField = QStringLiteral(" two");
    // A null string in the field still counts as a replacement, namely by nothing: " two" at 3
    // goes and "one" is left. The next test has the opposite case, where no replace string was
    // ever given and the match must stay.
    panel.replaceField = QString();
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("one"));
}

TEST_F(Replace, NothingIsReplacedBeforeAReplaceStringWasSet)
{
    Vx5Document *document = openDocument(QStringLiteral("one two"), {4, 3});
    // Sets the find string alone. The selection does match "two", so the missing replace string is
    // what has to stop the command; taking it for an empty one would delete the word.
    finder().setFindString(QStringLiteral("two"), false);
    finder().replace(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("one two"));
}

TEST_F(Replace, ANotEditableViewRefusesBothReplaces)
{
    Vx5Document *document = openDocument(QStringLiteral("abc"), {0, 3});
    viewOf(document)->setEditable(false);
    finder().setFind(QStringLiteral("abc"), QStringLiteral("X"));
    setOptionWord(0);
    finder().replace(nullptr);
    // The list collects sounds over the whole test. The plain replace adds one beep, and the
    // regular expression replace below must add none, so the same single entry is expected twice.
    EXPECT_EQ(sounds, QStringList{kBeep});
    setOptionWord(0x8);
    finder().replace(nullptr);
    EXPECT_EQ(sounds, QStringList{kBeep}); // silently
    EXPECT_EQ(textOf(document), QStringLiteral("abc"));
}

// A view that answers no to every change while it is editable.
class RefusingView : public platform::TextViewBase
{
public:
    bool shouldChangeTextInRange(Range, const QString &) override { return false; }
};

TEST_F(Replace, AViewThatRefusesKeepsItsTextInBothModes)
{
    // A text system built by hand, without a document: the storage feeds the layout manager, which
    // the container and the view hang on. The locals are destroyed in reverse order, so the view
    // goes before the layout and the layout before the storage.
    platform::TextStorage storage;
    storage.setString(QStringLiteral("abc"));
    platform::TextContainer container;
    platform::LayoutManager layout;
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
    RefusingView view;
    view.setLayoutManager(&layout);
    view.setSelectedRange(Range{0, 3});
    finder().setFind(QStringLiteral("abc"), QStringLiteral("X"));
    setOptionWord(0);
    // The two replace methods are called directly here, not through the replace command, so the
    // conditions are fetched by hand after each change of the option word and before the call.
    finder().getFindConditions();
    EXPECT_FALSE(finder().simpleReplaceIn(nullptr, &view));
    setOptionWord(0x8);
    finder().getFindConditions();
    EXPECT_FALSE(finder().regExpReplaceIn(nullptr, &view));
    EXPECT_EQ(storage.string(), QStringLiteral("abc"));
    // A refusal by the view is told by the false result alone. It makes no beep, unlike the plain
    // replace in a view that is not editable.
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(Replace, ReplaceAndFindSelectsTheNextMatch)
{
    Vx5Document *document = openDocument(QStringLiteral("cat dog cat dog"), {4, 3});
    setOptionWord(0);
    finder().setFind(QStringLiteral("dog"), QStringLiteral("cow"));
    // Replaces the "dog" at 4 and goes on to the next. "cow" has the same length, so the second
    // "dog" is still at 12.
    finder().replaceAndFind(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("cat cow cat dog"));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{12, 3}));
    settle(); // the next command is the next event
    finder().replaceAndFind(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("cat cow cat cow"));
    // The second replace takes the last "dog", so its find has nothing left. The failed search
    // must not take back the replacement made just before it.
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Not found."));
    // Undoes the second replacement and leaves the first, so each command must form an undo step
    // of its own.
    document->undoManager()->undo();
    EXPECT_EQ(textOf(document), QStringLiteral("cat cow cat dog"));
}

TEST_F(Replace, ReplaceAndFindWaitsForPendingJapaneseEnglishSpacing)
{
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx6SeparateJpAndEngWithSpace"),
                                                  1);
    Vx5Document *document = openDocument(QStringLiteral("cat dog cat dog"), {4, 3});
    // The setting was written before the document opened. If it had not reached the document, the
    // steps below would not exercise the waiting at all, so the test stops here.
    ASSERT_TRUE(document->settings().smartSeparateJpAndEngFlag);
    Vx5TextView *view = viewOf(document);
    setOptionWord(0);
    finder().setFind(QStringLiteral("dog"), QStringLiteral("cow"));
    // Leaves a spacing request pending on the view. The replacement is still made at once; the
    // search has to wait, since added spaces could shift the text it would select.
    view->requestToSeparateJapaneseAndEnglish(Range{4, 3});
    finder().replaceAndFind(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("cat cow cat dog"));
    EXPECT_EQ(view->selectedRange(), (Range{4, 3})); // the find waits
    // Two waits, since the search may run somewhat later than the moment the request is cleared.
    ASSERT_TRUE(eventually([&] { return !view->separateJapaneseAndEnglishRequest(); }));
    EXPECT_TRUE(eventually([&] { return view->selectedRange() == Range{12, 3}; }));
    EXPECT_EQ(view->selectedRange(), (Range{12, 3}));
}

TEST_F(Replace, TakingTheSelectionSetsTheStrings)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    openDocument(QStringLiteral("alpha beta"), {6, 4});
    finder().takeFindStringFromSelection(nullptr);
    EXPECT_EQ(finder().findString(), QStringLiteral("beta"));
    EXPECT_EQ(panel.findField, QStringLiteral("beta"));
    EXPECT_TRUE(finder().replaceString().isEmpty());
    // Bit 0x4 of this setting makes the command fill the replace string as well. Without it, as in
    // the first call, the selection goes to the find string and the panel's find field, and the
    // replace string stays empty.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindConditions"), 0x4);
    finder().takeFindStringFromSelection(nullptr);
    EXPECT_EQ(finder().replaceString(), QStringLiteral("beta"));
}

TEST_F(Replace, TakingAnEmptySelectionSetsTheEmptyString)
{
    openDocument(QStringLiteral("alpha beta"), {3, 0});
    // Gives the finder an earlier string, so that the check below tells being overwritten with
    // nothing from being left alone.
    finder().setFindString(QStringLiteral("old"));
    finder().takeFindStringFromSelection(nullptr);
    EXPECT_EQ(finder().findString(), QString(""));
    finder().takeReplaceStringFromSelection(nullptr);
    EXPECT_EQ(finder().replaceString(), QString(""));
}

} // namespace

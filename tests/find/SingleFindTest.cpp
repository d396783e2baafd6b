// Find Next and Find Previous on the front document, plain and by regular expression, as the
// menu commands run them: what gets selected, the status message and the sounds.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/FindSounds.h"
#include "views/Vx5TextView.h"

using platform::Range;

namespace {

// One row of the table: the text and selection before the command, the search to run, and
// everything the command is expected to leave behind. The name also becomes part of the test's
// name, so it must differ from row to row.
struct FindCase
{
    const char *name;
    QString text;
    Range selection;
    QString findString;
    // The bits add up: 0x1 ignores case, 0x2 wraps round at the end of the text, 0x8 takes the
    // find string as a regular expression and 0x20 accepts whole words only.
    unsigned word;
    bool forward;
    Range expected; // the selection afterwards
    // An empty string means that a plain success leaves no message; a search that wrapped does
    // leave one.
    const char *status;
    QStringList sounds;
};

// These strings must stay above the table. Objects in one file are initialised in the order of
// their definitions, and the rows copy them.
const QString kWrapped = QStringLiteral("wrapRound");
const QString kAbc = QStringLiteral("abc abc");
// The digit runs are at 1, at 4 with length 2 and at 8 with length 3, and the text is 11 long.
const QString kDigits = QStringLiteral("a1 b22 c333");

// After a failed search the expected selection equals the first one. An empty match at the caret
// does not count, or the search would never move: x* from 5 goes to 6 forward and 4 backward. In
// the three-line row each line takes 2002 characters, so the caret at 4004 is at the start of the
// last. There nothing follows the exclamation mark for [^a!] to match, whereas on the earlier
// lines the line break would do.
const FindCase kFindCases[] = {
    {"plain forward", kAbc, {0, 0}, "abc", 0, true, {0, 3}, "", {}},
    {"plain forward to the next", kAbc, {0, 3}, "abc", 0, true, {4, 3}, "", {}},
    {"plain forward wraps", kAbc, {4, 3}, "abc", 0x2, true, {0, 3}, "Wrapped.", {kWrapped}},
    {"plain forward without wrap", kAbc, {4, 3}, "abc", 0, true, {4, 3}, "Not found.", {kBeep}},
    {"plain backward", kAbc, {4, 3}, "abc", 0, false, {0, 3}, "", {}},
    {"plain backward without wrap", kAbc, {0, 3}, "abc", 0, false, {0, 3}, "Not found.", {kBeep}},
    {"plain backward wraps onto the selected match",
     QStringLiteral("x abc y"),
     {2, 3},
     "abc",
     0x2,
     false,
     {2, 3},
     "Wrapped.",
     {kWrapped}},
    {"plain ignore case", QStringLiteral("xx ABC"), {0, 0}, "abc", 0x1, true, {3, 3}, "", {}},
    {"plain case matters",
     QStringLiteral("xx ABC"),
     {0, 0},
     "abc",
     0,
     true,
     {0, 0},
     "Not found.",
     {kBeep}},
    {"plain whole word",
     QStringLiteral("cat concat cat"),
     {0, 3},
     "cat",
     0x20,
     true,
     {11, 3},
     "",
     {}},
    {"plain empty find string", kAbc, {1, 0}, "", 0x2, true, {1, 0}, "Not found.", {kBeep}},
    {"regex forward", kDigits, {0, 0}, "\\d+", 0x8, true, {1, 1}, "", {}},
    {"regex backward", kDigits, {11, 0}, "\\d+", 0x8, false, {8, 3}, "", {}},
    {"regex backward from the start wraps",
     kDigits,
     {0, 0},
     "\\d+",
     0x8 | 0x2,
     false,
     {8, 3},
     "Wrapped.",
     {kWrapped}},
    {"regex forward wraps",
     kDigits,
     {8, 3},
     "\\d+",
     0x8 | 0x2,
     true,
     {1, 1},
     "Wrapped.",
     {kWrapped}},
    {"regex steps past the empty match at the caret",
     QStringLiteral("abcdefg"),
     {5, 0},
     "x*",
     0x8,
     true,
     {6, 0},
     "",
     {}},
    {"regex backward steps past the empty match",
     QStringLiteral("abcdefg"),
     {5, 0},
     "x*",
     0x8,
     false,
     {4, 0},
     "",
     {}},
    {"regex line start from mid-line",
     QStringLiteral("ab\ncd\n"),
     {1, 0},
     "^",
     0x8,
     true,
     {3, 0},
     "",
     {}},
    {"regex line end before the caret's line end",
     QStringLiteral("ab\ncd"),
     {0, 0},
     "$",
     0x8,
     true,
     {2, 0},
     "",
     {}},
    {"regex ignore case", QStringLiteral("xx ABC"), {0, 0}, "b", 0x8 | 0x1, true, {4, 1}, "", {}},
    {"regex no match", kDigits, {2, 0}, "z", 0x8 | 0x2, true, {2, 0}, "Not found.", {kBeep}},
    {"regex empty find string", kDigits, {2, 0}, "", 0x8, true, {2, 0}, "Not found.", {kBeep}},
    {"regex bad pattern",
     kDigits,
     {2, 0},
     "a(",
     0x8,
     true,
     {2, 0},
     "Regular Expression Error!",
     {kBeep}},
    {"regex too complex",
     QString(40, u'a') + u'!',
     {0, 0},
     "(a|aa)+$",
     0x8,
     true,
     {0, 0},
     "Regular expression too complex for this text.",
     {kBeep}},
    // Each ran for tens of seconds before the engine's work was bounded.
    {"regex too complex on the last of three lines",
     (QString(2000, u'a') + QStringLiteral("!\n")).repeated(2) + QString(2000, u'a') + u'!',
     {4004, 0},
     "a*a*![^a!]",
     0x8 | 0x1,
     true,
     {4004, 0},
     "Regular expression too complex for this text.",
     {kBeep}},
    {"regex too complex on one long line",
     QString(4000, u'a'),
     {0, 0},
     "a*a*[^a]a",
     0x8,
     true,
     {0, 0},
     "Regular expression too complex for this text.",
     {kBeep}},
};

class SingleFind : public FindFixture, public ::testing::WithParamInterface<FindCase>
{
};

// Every row runs through the same steps: open the text with its selection, set the options and the
// string, then send the menu command for its direction. Selection, message and sounds are compared
// together, so a row also fails when an extra sound is played.
TEST_P(SingleFind, SelectsTheMatchAndReports)
{
    const FindCase &c = GetParam();
    Vx5Document *document = openDocument(c.text, c.selection);
    ASSERT_TRUE(document);
    setOptionWord(c.word);
    finder().setFindString(c.findString, false);
    if (c.forward)
        finder().findNext(nullptr);
    else
        finder().findPrevious(nullptr);
    EXPECT_EQ(viewOf(document)->selectedRange(), c.expected);
    EXPECT_EQ(document->shortMessage(), QString::fromUtf8(c.status));
    EXPECT_EQ(sounds, c.sounds);
    const QString status = QString::fromUtf8(c.status);
    // The expected flag is worked out from the message rather than kept in the row. An empty
    // message and "Wrapped." count as success; "Not found.", the pattern error and "too complex"
    // do not. A new kind of failure message has to be added here as well.
    EXPECT_EQ(finder().lastFindWasSuccessful(), status != "Not found." &&
                                                    !status.contains("Error") &&
                                                    !status.contains("too complex"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleFind, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase> &info) {
                             // Test names may hold only letters, digits and underscores. "regex
                             // line start from mid-line" becomes regex_line_start_from_midline,
                             // and the apostrophe in "caret's" is dropped. A row name with other
                             // punctuation needs one more removal here.
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(u' ', u'_').remove(u'\'').remove(u'-');
                             return name.toStdString();
                         });

class FindNext : public FindFixture
{
};

// The default silences the sound alone. The search still wraps from the match at 4 to the one at 0
// and still reports it.
TEST_F(FindNext, WrapSoundCanBeSwitchedOff)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx6WrapAroundSound"), false);
    Vx5Document *document = openDocument(kAbc, {4, 3});
    setOptionWord(0x2);
    finder().setFindString(QStringLiteral("abc"), false);
    finder().findNext(nullptr);
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 3}));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Wrapped."));
    EXPECT_TRUE(sounds.isEmpty());
}

// The field is changed between the two searches without telling the finder, so the second can only
// fail if the finder reads the panel again at each command. The failed search keeps the selection
// in the document and selects the field's contents once, ready for retyping; the successful one
// leaves the field alone.
TEST_F(FindNext, TakesTheFindStringFromThePanelAndSelectsItAfterAFailure)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    Vx5Document *document = openDocument(kAbc, {0, 0});
    panel.findField = QStringLiteral("abc");
    finder().findNext(nullptr);
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 3}));
    EXPECT_EQ(finder().findString(), QStringLiteral("abc"));
    EXPECT_EQ(panel.findFieldSelectAllCount, 0);
    panel.findField = QStringLiteral("zzz");
    finder().findNext(nullptr);
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 3}));
    EXPECT_EQ(panel.findFieldSelectAllCount, 1);
    EXPECT_EQ(panel.status, QStringLiteral("Not found."));
}

TEST_F(FindNext, WithoutSetCursorFindNothingTheFindFieldStaysAsItWas)
{
    // Same failing search as in the test before, but with this default off the field's contents
    // must not be selected.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5SetCursorFindNothing"), false);
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    openDocument(kAbc, {0, 0});
    panel.findField = QStringLiteral("zzz");
    finder().findNext(nullptr);
    EXPECT_EQ(panel.findFieldSelectAllCount, 0);
}

// The selection is on the second abc, with nothing after it. Reaching the match at 0 without a
// wrap option set here shows that the button took its direction from the panel's box.
TEST_F(FindNext, TheButtonFollowsTheBackwardBox)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    Vx5Document *document = openDocument(kAbc, {4, 3});
    panel.findField = QStringLiteral("abc");
    panel.state.backward = true;
    finder().findNextButtonClicked(nullptr);
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 3}));
}

// The caret sits on an empty match of x*, so the search has to try again past it, with line
// options that serve that one attempt. If they stayed set, the user's next search would run under
// them.
TEST_F(FindNext, TheRetryLineOptionsAreNotKept)
{
    openDocument(QStringLiteral("abcdefg"), {5, 0});
    setOptionWord(0x8);
    finder().setFindString(QStringLiteral("x*"), false);
    // The conditions are loaded first, so that the comparison starts from the options belonging to
    // word 0x8 and not from whatever the finder held before.
    finder().getFindConditions();
    const auto before = finder().regExpOptions();
    finder().find(true);
    EXPECT_EQ(finder().regExpOptions(), before);
}

// No document is opened here. The find has nothing to work on and must return false with a beep.
TEST_F(FindNext, WithoutADocumentItBeeps)
{
    setOptionWord(0);
    finder().setFindString(QStringLiteral("abc"), false);
    EXPECT_FALSE(finder().find(true));
    EXPECT_EQ(sounds, QStringList{kBeep});
}

} // namespace

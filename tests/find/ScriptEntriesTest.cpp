// The entries through which scripts and other parts of the editor find and replace with their
// own settings: they work on the document they name and leave the user's settings (and, when
// told not to record, the strings, the find store and the histories) as they were.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5FindHistoryRecorder.h"
#include "platform/FindStore.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextView.h"

#include <QAction>

using platform::defaults;
using platform::Range;
using platform::Regex;

namespace {

// Keeps each call as a line of text that includes the finder's strings at that moment. A find for
// two becomes "find:two", with a plus sign when the replacement is recorded too, and a replace of
// a by b becomes "replace:a>b". The finder pointer must be set before the first call, because both
// methods read through it.
class RecordingHistory : public Vx5FindHistoryRecorder
{
public:
    QStringList entries;
    Vx5TextFinder *finder = nullptr;
    void regsterFindHistoryWithReplace(bool withReplace) override
    {
        entries << QStringLiteral("find:") + finder->findString() +
                       (withReplace ? QStringLiteral("+") : QString());
    }
    void regsterReplaceHistory() override
    {
        entries << QStringLiteral("replace:") + finder->findString() + u'>' +
                       finder->replaceString();
    }
};

// Gives the user settings that differ from what the entries are called with, so that an entry
// which fails to put something back shows up. Tests call expectUserSettingsKept after each entry,
// and expectStringsKept only when the call was told not to record or changed nothing.
class ScriptEntries : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        // The user's own settings: regular expressions with wrap, Perl syntax, the yen sign.
        setOptionWord(0x8 | 0x2);
        defaults().setInteger(QStringLiteral("Vx5RegExpSyntax"), 7);
        defaults().setInteger(QStringLiteral("Vx5RegExpEscapeChar"), 165);
        // The recorder needs its finder before it is attached, since the finder may report to it
        // from then on.
        history.finder = &finder();
        finder().setHistoryRecorder(&history);
        finder().getFindConditions();
        finder().setFind(QStringLiteral("mine"), QStringLiteral("my replacement"));
        // Whatever the preparation recorded is dropped, so the list shows the entry under test
        // alone.
        history.entries.clear();
        // Taken after the user's strings are set, so that it holds the state an unrecorded call
        // has to leave behind.
        storeBefore = defaults().object(platform::FindStore::kDefaultsKey);
    }

    // Looks at both places where a setting can leak: the finder's own values and the stored
    // defaults.
    void expectUserSettingsKept()
    {
        EXPECT_EQ(finder().findOptions(), 0x8u | 0x2u);
        EXPECT_EQ(finder().syntax(), Regex::Perl);
        // The stored number 165 is the code of the yen sign, U+00A5.
        EXPECT_EQ(finder().escapeCharacter(), QStringLiteral("\u00A5"));
        EXPECT_EQ(finder().regExpOptions(), Regex::NegateSingleLine);
        // The document named by a call must be forgotten when the call ends, or the user's next
        // command would work on it instead of the front document.
        EXPECT_EQ(finder().documentForScriptCommand(), nullptr);
        EXPECT_TRUE(finder().recordHistory());
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5FindOptions")), 0x8 | 0x2);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5RegExpSyntax")), 7);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5RegExpEscapeChar")), 165);
    }
    void expectStringsKept()
    {
        EXPECT_EQ(finder().findString(), QStringLiteral("mine"));
        EXPECT_EQ(finder().replaceString(), QStringLiteral("my replacement"));
        EXPECT_EQ(defaults().object(platform::FindStore::kDefaultsKey), storeBefore);
        EXPECT_TRUE(history.entries.isEmpty());
    }

    RecordingHistory history;
    QVariant storeBefore;
};

// The caret at 8 is inside the last beta, which starts at 7, so a search from there would find
// nothing. The match at 2 shows that the search began at the top, and the capital B that it
// ignored case. The other document also contains beta, so its unmoved caret proves that the named
// one was searched.
TEST_F(ScriptEntries, FindFromTopInTheNamedDocumentWithoutRecording)
{
    Vx5Document *named = openDocument(QStringLiteral("x Beta beta"), {8, 0});
    Vx5Document *front = openDocument(QStringLiteral("beta"), {0, 0});
    ASSERT_NE(named, front);
    EXPECT_TRUE(finder().find(QStringLiteral("beta"), 0x1, true, false, named));
    EXPECT_EQ(viewOf(named)->selectedRange(), (Range{2, 4}));
    EXPECT_EQ(viewOf(front)->selectedRange(), (Range{0, 0}));
    expectUserSettingsKept();
    expectStringsKept();
}

// Option 0x4 searches backward: from the caret at the end, 11, the nearest match before it is at
// 8. A forward search without wrap would have had nothing left.
TEST_F(ScriptEntries, FindWithRecordingKeepsTheStringAndRecordsIt)
{
    Vx5Document *document = openDocument(QStringLiteral("one two two"), {11, 0});
    EXPECT_TRUE(finder().find(QStringLiteral("two"), 0x4, false, true, document));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{8, 3}));
    expectUserSettingsKept();
    EXPECT_EQ(finder().findString(), QStringLiteral("two"));
    EXPECT_EQ(platform::FindStore(defaults()).findString(), QStringLiteral("two"));
    EXPECT_EQ(history.entries, QStringList{QStringLiteral("find:two")});
}

// The user's escape character is the yen sign, under which \d would not mean a digit. The match on
// 42 at 3 shows that the call used the backslash, and the check afterwards that the yen sign came
// back.
TEST_F(ScriptEntries, RegularExpressionsUseTheBackslashWhateverTheUserChose)
{
    Vx5Document *document = openDocument(QStringLiteral("ab 42"), {0, 0});
    EXPECT_TRUE(finder().find(QStringLiteral("\\d+"), 0x8, true, false, document));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{3, 2}));
    expectUserSettingsKept();
}

// A search without a match leaves by another path than a successful one, and that path has to put
// the settings back too.
TEST_F(ScriptEntries, FindThatFailsStillRestores)
{
    Vx5Document *document = openDocument(QStringLiteral("abc"), {0, 0});
    EXPECT_FALSE(finder().find(QStringLiteral("zzz"), 0, true, false, document));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Not found."));
    expectUserSettingsKept();
    expectStringsKept();
}

// The selection "two" matches TWO only because 0x1 ignores case. It is replaced in place, and its
// length goes from 3 to 5 while its start stays at 4.
TEST_F(ScriptEntries, ReplaceGrowsTheSelectionByTheChangeInLength)
{
    Vx5Document *document = openDocument(QStringLiteral("one two"), {4, 3});
    EXPECT_TRUE(finder().replace(QStringLiteral("TWO"), QStringLiteral("three"), 0x1, false,
                                 document, true));
    EXPECT_EQ(textOf(document), QStringLiteral("one three"));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{4, 5}));
    expectUserSettingsKept();
    expectStringsKept();
}

// The groups are swapped, and the added comma takes the selection from 10 to 11 characters. The
// history gets a single replace entry, which holds the pattern and the replacement as written, not
// the text they produced.
TEST_F(ScriptEntries, ReplaceByRegularExpressionWithRecording)
{
    Vx5Document *document = openDocument(QStringLiteral("john smith"), {0, 10});
    EXPECT_TRUE(finder().replace(QStringLiteral("(\\w+) (\\w+)"), QStringLiteral("\\2, \\1"), 0x8,
                                 true, document, false));
    EXPECT_EQ(textOf(document), QStringLiteral("smith, john"));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 11}));
    expectUserSettingsKept();
    EXPECT_EQ(finder().replaceString(), QStringLiteral("\\2, \\1"));
    EXPECT_EQ(history.entries, QStringList{QStringLiteral("replace:(\\w+) (\\w+)>\\2, \\1")});
}

// Replace works on what is selected and does not search on: the selection is "one", so the call
// fails although two follows later in the text.
TEST_F(ScriptEntries, ReplaceThatDoesNotMatchChangesNothing)
{
    Vx5Document *document = openDocument(QStringLiteral("one two"), {0, 3});
    EXPECT_FALSE(
        finder().replace(QStringLiteral("two"), QStringLiteral("2"), 0, false, document, false));
    EXPECT_EQ(textOf(document), QStringLiteral("one two"));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 3}));
    expectUserSettingsKept();
    expectStringsKept();
}

// The commands are reached by name with the action that sent them, as the menus call them.
TEST_F(ScriptEntries, CommandsAnswerByNameWithTheirAction)
{
    Vx5Document *document = openDocument(QStringLiteral("a b a"), {0, 1});
    // The fixture turned on regular expressions and wrap, so the word is reset for a plain search.
    setOptionWord(0);
    finder().setFind(QStringLiteral("a"), QStringLiteral("A"));
    QAction action;
    // invokeMethod returns false when the finder has no method of that name and signature, so the
    // first check covers the lookup and the next one the effect. The search goes from the selected
    // a at 0 to the one at 4, and the replace then changes that one only.
    EXPECT_TRUE(QMetaObject::invokeMethod(&finder(), "findNext", Q_ARG(QAction *, &action)));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{4, 1}));
    EXPECT_TRUE(QMetaObject::invokeMethod(&finder(), "replace", Q_ARG(QAction *, &action)));
    EXPECT_EQ(textOf(document), QStringLiteral("a b A"));
    for (const char *name : {"findPrevious", "findNextButtonClicked", "replaceAndFind",
                             "takeFindStringFromSelection", "takeReplaceStringFromSelection"}) {
        // These commands are looked up but not run. The lookup wants the exact signature, and it
        // answers -1 when a method is renamed, loses its action parameter or is no longer known to
        // the meta-object system.
        EXPECT_GE(
            finder().metaObject()->indexOfMethod(QByteArray(name).append("(QAction*)").constData()),
            0)
            << name;
    }
    // It starts as false, so a true below must have come from the method. The result of
    // invokeMethod tells only that the call took place.
    bool enabled = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(&finder(), "validateMenuItem",
                                          Q_RETURN_ARG(bool, enabled), Q_ARG(QAction *, &action)));
    EXPECT_TRUE(enabled);
}

} // namespace

// Find All on the front document as the panel's button and the toolbar run it: the places that
// go to the mark list, in text order, the status message and the sounds; and the records a
// programmatic caller gets.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "find/StopKeyPoll.h"
#include "find/Vx5MarkListController.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "support/FindSounds.h"
#include "support/MarkListProbe.h"
#include "views/Vx5TextView.h"

#include <QVariantMap>

using platform::Range;

namespace {

// "one" starts at 0, 8 and 16 and "two" at 4 and 12; the length is 19. The expected ranges below
// are built on these places.
const QString kText = QStringLiteral("one two one two one");

// Keeps the order of the mark list, so comparing the result checks the order of the marks as well
// as their places.
QList<Range> markedRanges()
{
    QList<Range> ranges;
    for (const MarkListEntry &mark : markListEntries())
        ranges.append(mark.range);
    return ranges;
}

// Records count loc from 1, while ranges count from 0: a match at index 1 is recorded with loc 2.
QVariantMap findAllRecord(qsizetype loc, qsizetype len)
{
    return {{QStringLiteral("loc"), loc}, {QStringLiteral("len"), len}};
}

} // namespace

// The mark list belongs to a shared controller and so outlives a test; it is emptied both before
// and after each one.
class FindAll : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        resetMarkList();
    }
    void TearDown() override
    {
        StopKeyPoll::setStandIn(nullptr);
        // The condition lives in the user defaults and would otherwise clear the list in later
        // tests.
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindConditions"), 0);
        resetMarkList();
        FindFixture::TearDown();
    }
    Vx5MarkListController &markList() { return *Vx5MarkListController::sharedInstance(); }
};

TEST_F(FindAll, MarksEveryPlaceInTextOrder)
{
    Vx5Document *document = openDocument(kText, {4, 3});
    setOptionWord(0x40); // the whole text, though something is selected
    finder().setFindString(QStringLiteral("one"));
    finder().findeAll(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {8, 3}, {16, 3}}));
    EXPECT_EQ(markListEntries().first().document, document);
    EXPECT_EQ(document->shortMessage(), QStringLiteral("3 Found."));
    EXPECT_TRUE(markListShown());
    EXPECT_TRUE(markListShowsNodeOpen(document));
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{4, 3})); // the selection stays
    EXPECT_EQ(textOf(document), kText);
}

TEST_F(FindAll, SearchesEachSelectedRangeOneByOne)
{
    Vx5Document *document = openDocument(kText);
    // The first range covers "one two" and the second "o one". The "one" at 8 lies between them
    // and must not be marked.
    viewOf(document)->setSelectedRanges({Range{0, 7}, Range{14, 5}});
    setOptionWord(0);
    finder().setFindString(QStringLiteral("one"));
    finder().findeAll(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {16, 3}}));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Found."));
}

TEST_F(FindAll, NothingSelectedSearchesTheWholeTextWithoutAsking)
{
    // A caret with no length counts as no selection, so both places are found, also the one past
    // the caret.
    Vx5Document *document = openDocument(kText, {3, 0});
    setOptionWord(0);
    finder().setFindString(QStringLiteral("two"));
    finder().findeAll(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{4, 3}, {12, 3}}));
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Found."));
}

TEST_F(FindAll, TheConditionClearsTheListOncePerCommand)
{
    Vx5Document *document = openDocument(kText);
    markList().addMarkWithDocument(document, Range{0, 1}, QString(), kText); // an older find
    // With 0x2 set, a find empties the list first. Two ranges are selected next, because clearing
    // before each range would lose the place at 0 when the range at 14 is searched.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindConditions"), 0x2);
    viewOf(document)->setSelectedRanges({Range{0, 7}, Range{14, 5}});
    setOptionWord(0);
    finder().setFindString(QStringLiteral("one"));
    finder().findeAll(nullptr);
    // Cleared once, before the first range: the older mark is gone, both ranges' places stay.
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {16, 3}}));

    // Without the condition the list keeps what it had.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindConditions"), 0);
    // The selection is still the same two ranges, so this run finds places already in the list.
    finder().findeAll(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {16, 3}})); // the same places, kept once
}

TEST_F(FindAll, FailuresAreToldOnceAndMarkNothing)
{
    // Each row fails for its own reason. In "cats concat" the first "cat" runs on into an s and
    // the second follows "con", so neither is a whole word. The complex patterns can divide a run
    // of a's in very many ways and fail in each, which uses up what the engine allows.
    const struct
    {
        const char *name;
        QString text;
        QString findString;
        // The option word: 0x8 is a regular expression, 0x1 ignores case, 0x20 wants whole words.
        unsigned word;
        const char *status;
    } cases[] = {
        {"no match", kText, "three", 0, "Not found."},
        {"case matters", kText, "ONE", 0, "Not found."},
        {"whole words only", QStringLiteral("cats concat"), "cat", 0x20, "Not found."},
        {"bad pattern", kText, "one(", 0x8, "Regular Expression Error!"},
        {"too complex", QString(40, u'a') + u'!', "(a|aa)+$", 0x8,
         "Regular expression too complex for this text."},
        {"too complex over three runs of a", (QString(2000, u'a') + u'!').repeated(3), "a*a*![^a!]",
         0x8 | 0x1, "Regular expression too complex for this text."},
        {"too complex on one long line", QString(4000, u'a'), "a*a*[^a]a", 0x8,
         "Regular expression too complex for this text."},
    };
    for (const auto &row : cases) {
        sounds.clear();
        // Each row gets a document of its own, so the message checked below cannot be left over
        // from the row before.
        Vx5Document *document = openDocument(row.text, {0, 0});
        setOptionWord(row.word);
        finder().setFindString(row.findString);
        finder().findeAll(nullptr);
        EXPECT_TRUE(markListEntries().isEmpty()) << row.name;
        EXPECT_EQ(document->shortMessage(), QString::fromUtf8(row.status)) << row.name;
        // Exactly one beep, also for the text with three separate runs that are each too complex.
        EXPECT_EQ(sounds, QStringList{kBeep}) << row.name;
    }
}

TEST_F(FindAll, RegularExpressionsAndIgnoreCase)
{
    Vx5Document *document = openDocument(QStringLiteral("Ab ab aB b"), {0, 0});
    setOptionWord(0x8 | 0x1);
    finder().setFindString(QStringLiteral("a?b"));
    finder().findAllinDocument(nullptr);
    // The a is optional, so the lone b at 9 matches with length 1.
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 2}, {3, 2}, {6, 2}, {9, 1}}));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("4 Found."));
}

TEST_F(FindAll, TheStopKeyKeepsThePlacesFoundSoFar)
{
    // The plain string and a regular expression (whose matches are found before they are taken)
    // alike.
    const std::pair<QString, unsigned> cases[] = {{QStringLiteral("one"), 0},
                                                  {QStringLiteral("o.e"), 0x8}};
    Vx5Document *document = openDocument(kText, {0, 0});
    for (const auto &[findString, optionWord] : cases) {
        SCOPED_TRACE(findString.toStdString());
        resetMarkList();
        sounds.clear();
        // Counted afresh for each case, since the third poll is the one that stops.
        int polls = 0;
        // True at the third poll only; a search that went on asking would be told to continue and
        // would then mark the place at 16 too.
        StopKeyPoll::setStandIn([&polls] { return ++polls == 3; });
        setOptionWord(optionWord);
        finder().setFindString(findString);
        finder().findeAll(nullptr);
        EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {8, 3}}));
        EXPECT_EQ(sounds, QStringList{kBeep});
        EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Found."));
    }
}

TEST_F(FindAll, InSelectionWithoutASelectionSearchesTheDocument)
{
    Vx5Document *document = openDocument(kText, {2, 0});
    setOptionWord(0);
    finder().setFindString(QStringLiteral("two"));
    finder().findAllinSelection(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{4, 3}, {12, 3}}));

    resetMarkList();
    // Selects "one two o": the "two" at 4 lies inside, the one at 12 does not.
    viewOf(document)->setSelectedRange(Range{0, 9});
    finder().findAllinSelection(nullptr);
    EXPECT_EQ(markedRanges(), (QList<Range>{{4, 3}}));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("1 Found."));
}

TEST_F(FindAll, ProgrammaticCallersGetRecords)
{
    Vx5Document *document = openDocument(QStringLiteral("abcabc"), {0, 6});
    setOptionWord(0x8 | 0x4); // the user's settings, left as they are
    // The call brings its own option word, 0, so "bc" is searched as plain text whatever the
    // settings say. The third argument asks for the results to be shown.
    const QVariantList records = finder().findAll(QStringLiteral("bc"), 0, false, false, document);
    EXPECT_EQ(records, (QVariantList{findAllRecord(2, 2), findAllRecord(5, 2)}));
    EXPECT_TRUE(markListEntries().isEmpty()); // no results shown
    EXPECT_FALSE(markListShown());
    EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Found."));
    finder().getFindConditions();
    // Read again from the settings, to show that the call's own options did not replace them.
    EXPECT_EQ(finder().findOptions(), 0x8u | 0x4u);
    // The document is held only for the length of the call.
    EXPECT_EQ(finder().documentForScriptCommand(), nullptr);

    // With results shown the places are marked too.
    const QVariantList shown = finder().findAll(QStringLiteral("abc"), 0x1, true, false, document);
    // The same two matches in both counts: loc 1 and 4 in the records, 0 and 3 in the mark list.
    EXPECT_EQ(shown, (QVariantList{findAllRecord(1, 3), findAllRecord(4, 3)}));
    EXPECT_EQ(markedRanges(), (QList<Range>{{0, 3}, {3, 3}}));
    EXPECT_TRUE(markListShown());

    // Nothing found: an empty list, no beep.
    sounds.clear();
    EXPECT_TRUE(finder().findAll(QStringLiteral("zz"), 0, false, false, document).isEmpty());
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Not found."));
    EXPECT_TRUE(sounds.isEmpty());
}

// A large text is searched in pieces at once; the places listed are those of one walk, also for
// matches that run over a line start and anchors at the pieces' cuts.
TEST_F(FindAll, ARegularExpressionInALargeTextMarksThePlacesOfOneWalk)
{
    QString text;
    // Numbered lines make each place different, so a match that is lost, doubled or shifted at a
    // cut shows up in the comparison.
    for (int line = 0; line < 40000; ++line)
        text += QStringLiteral("%1 lorem ipsum\n").arg(line);
    // The text comes to 708890 characters: 13 a line besides the number, and 188890 digits. The
    // check keeps it large should the line be changed.
    ASSERT_GT(text.size(), 600000);
    Vx5Document *document = openDocument(text);
    // The first pattern is anchored with ^, the second and third run across a line end, and the
    // last looks back over one. A piece searched without its surroundings would get these wrong.
    const QStringList patterns = {QStringLiteral("^\\d*000 "), QStringLiteral("m\\n\\d*5 l"),
                                  QStringLiteral("9 lorem ipsum\\s+\\d+0 lo"),
                                  QStringLiteral("(?<=\\n)1\\d{3} ")};
    for (const QString &pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        resetMarkList();
        setOptionWord(0x8 | 0x40); // regular expression, whole text
        finder().setFindString(pattern);
        finder().findeAll(nullptr);
        QList<Range> oneWalk;
        // The reference is one pass of the same expression over the whole text, so the marks must
        // agree in number, order and length.
        for (const platform::RegexMatch &match : platform::Regex(pattern).allMatches(text))
            oneWalk.append(match.range());
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(oneWalk.isEmpty());
        EXPECT_EQ(markedRanges(), oneWalk);
    }
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 0}));
}

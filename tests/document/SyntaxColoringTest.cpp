// Colouring by language sets as the user sees it: a set chosen from the menu or by the file's
// name, its rules applied to the text of a document split in two panes, every pane checked.
// Each character's colour is written as a letter: r red, b blue, g grey, . the text colour.
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "support/MenuDriving.h"
#include "support/MessageLog.h"
#include "support/PlainDocumentFixture.h"
#include "support/RowNames.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTest>

using platform::Range;

namespace {

using ColoringRuleMap = QVariantMap;

// Builds one rule in the map form that the store's rule array takes. An empty end pattern makes
// the rule colour its start matches alone, and a null color leaves the key out altogether.
ColoringRuleMap coloringRule(const char *start, const char *end, const char *color,
                             bool exclusive = false, bool ignoreCase = false)
{
    ColoringRuleMap made{{languageset::startString, QString::fromUtf8(start)},
                         {languageset::endString, QString::fromUtf8(end)},
                         {languageset::exclusiveData, exclusive},
                         {languageset::ignoreCase, ignoreCase}};
    if (color)
        made.insert(languageset::color, QString::fromUtf8(color));
    return made;
}

// The pattern stops at a newline, so an unclosed quote cannot run on into later lines. Being
// exclusive, its matches keep a comment opener inside them from starting a comment.
const ColoringRuleMap stringRule = coloringRule(R"("[^"\n]*")", "", "redColor", true);
const ColoringRuleMap commentRule = coloringRule(R"(/\*)", R"(\*/)", "grayColor");
const ColoringRuleMap keywordRule = coloringRule(R"(\bint\b)", "", "blueColor");

// Turns the foreground colour at one character into its letter. A colour outside the expected
// three gives '?', which appears in none of the expected strings and so fails the comparison
// visibly.
char colorLetterOf(const platform::Attributes &attributes)
{
    const QVariant color = attributes.value(platform::ForegroundColorAttributeName);
    if (!color.isValid())
        return '.';
    const QColor c = color.value<QColor>();
    if (c == QColor(255, 0, 0))
        return 'r';
    if (c == QColor(0, 0, 255))
        return 'b';
    // QColor compares 16-bit components: one half is stored as 32768, while QColor(128, 128, 128)
    // holds 32896. The two greys are unequal, so this one has to be made from fractions.
    if (c == QColor::fromRgbF(0.5, 0.5, 0.5))
        return 'g';
    return '?';
}

class SyntaxColoring : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        document = openUntitledPlain();
        ASSERT_TRUE(document);
        view = viewOf(document);
    }
    void TearDown() override
    {
        // The store is one shared instance that outlives the test, so it is reloaded to keep the
        // sets put in by useSet from reaching the tests that follow.
        Vx5SyntaxColoringStore::sharedInstance().reload();
        PlainDocumentFixture::TearDown();
    }

    // Replaces every set in the store with a single one named "Test", which files ending in .test
    // take by name. Call it before opening such a file or choosing the set; for a document already
    // using "Test", follow it with doRecoloring.
    static void useSet(const QVariantList &rules, bool continuous = true)
    {
        Vx5SyntaxColoringStore::sharedInstance().setColoringDictionary(
            QVariantMap{{"Test", QVariantMap{{languageset::targetFiles, "\\.test$"},
                                             {languageset::continuousColoring, continuous},
                                             {languageset::ruleArray, rules}}}});
    }
    void putText(const QString &text)
    {
        view->insertText(text);
        // Ends the undo group here, so that keys typed later are undone on their own and leave
        // this text in place.
        view->breakUndoCoalescing();
    }
    // The document takes the set from the action's text, so a bare action in no menu will do.
    // Passing the name already in use turns colouring off instead of running it again.
    void chooseSet(const QString &name)
    {
        QAction item(name);
        document->setSyntaxColoring(&item);
    }
    void splitInTwo()
    {
        Vx5SplitView *split = document->splitView();
        split->splitPane(split->textViewArray().first());
        ASSERT_EQ(split->textViewArray().size(), 2);
    }
    // Collects the layout managers afresh on each call, because a split adds a pane and each pane
    // keeps its own temporary colours over the shared text.
    QList<platform::LayoutManager *> panes() const
    {
        QList<platform::LayoutManager *> managers;
        for (Vx5SingleTextView *pane : document->splitView()->textViewArray())
            managers.append(pane->textView()->layoutManager());
        return managers;
    }
    // The letters of every pane; they must agree, so one string answers for all.
    std::string colours() const
    {
        std::string first;
        // The first pane serves as the reference. If another disagrees, the returned message names
        // it and gives both strings; it can equal no expected string, so the caller's comparison
        // fails with the details in view.
        const QList<platform::LayoutManager *> managers = panes();
        for (int i = 0; i < managers.size(); ++i) {
            std::string letters;
            for (qsizetype c = 0; c < document->textStorage()->length(); ++c)
                letters += colorLetterOf(managers.at(i)->temporaryAttributesAt(c));
            if (i == 0)
                first = letters;
            else if (letters != first)
                return "pane " + std::to_string(i + 1) + " differs: " + letters + " / " + first;
        }
        return first;
    }

    // Both are set by SetUp and stand for the plain untitled document. Tests that open a file or a
    // rich document use their own pointers and leave these alone.
    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

struct ColoringRow
{
    const char *name;
    QVariantList rules;
    const char *text;
    // One letter for each character of the text, newlines included, so both strings have the same
    // length.
    const char *expected;
};

class ColoringRules : public SyntaxColoring, public ::testing::WithParamInterface<ColoringRow>
{
};

// The panes are split before the set is chosen, so the choice itself has to colour both of them;
// ANewPaneStartsWithTheColoursOfTheFirst covers the opposite order.
TEST_P(ColoringRules, ColourEveryPaneAlike)
{
    useSet(GetParam().rules);
    putText(QString::fromUtf8(GetParam().text));
    splitInTwo();
    chooseSet("Test");
    EXPECT_EQ(colours(), GetParam().expected);
}

// In the blocked opener row the string covers 4 to 11, so the opener at 7 is passed over and the
// comment runs from 14 to 22. In the rows with a back reference, \2 in the end pattern stands for
// the start's own first group: "<<E" is closed by the line "E", which colours 2 to 9. Without that
// line only "<<E" itself, 2 to 4, is coloured, whereas a plain unterminated opener colours on to
// the text end.
INSTANTIATE_TEST_SUITE_P(
    Engine, ColoringRules,
    ::testing::Values(
        ColoringRow{
            "a coloringRule without a start pattern ends the pass",
            {keywordRule, coloringRule("", "", "redColor"), coloringRule("x", "", "redColor")},
            "int x",
            "bbb.."},
        ColoringRow{"an opener inside an exclusive string is no comment",
                    {stringRule, commentRule},
                    R"("a /* b")",
                    "rrrrrrrr"},
        ColoringRow{"a comment is coloured over the string inside it",
                    {stringRule, commentRule},
                    R"(/* "c" */)",
                    "ggggggggg"},
        ColoringRow{"a blocked opener does not swallow the real comment",
                    {stringRule, commentRule},
                    R"(s = "a /* b"; /* "c" */)",
                    "....rrrrrrrr..ggggggggg"},
        ColoringRow{"an unterminated opener colours to the text end",
                    {commentRule},
                    "x /* a\nb\nc",
                    "..gggggggg"},
        ColoringRow{"ignore case holds for the end pattern",
                    {coloringRule("BEGIN", "END", "grayColor", false, true)},
                    "x begin a\nEnd y",
                    "..ggggggggggg.."},
        ColoringRow{"later rules colour over earlier ones",
                    {keywordRule, commentRule},
                    "int /* int */",
                    "bbb.ggggggggg"},
        ColoringRow{"a bad pattern is skipped and later rules run",
                    {coloringRule("(", "", "redColor"), coloringRule("b", "", "blueColor")},
                    "abc",
                    ".b."},
        ColoringRow{"an end that refers to the start colours whole matches",
                    {coloringRule("<<(\\w+)", "^\\2$", "grayColor")},
                    "x <<E\nab\nE\ny",
                    "..gggggggg.."},
        ColoringRow{"an unterminated start whose end refers to it colours the start alone",
                    {coloringRule("<<(\\w+)", "^\\2$", "grayColor")},
                    "x <<E\nab",
                    "..ggg..."},
        ColoringRow{"a colour neither named nor archived leaves the text colour",
                    {coloringRule("b", "", "purpleColor"), coloringRule("c", "", "redColor")},
                    "abc",
                    "..r"}),
    vxtest::RowNameField());

TEST_F(SyntaxColoring, ABadPatternIsLogged)
{
    useSet({coloringRule("(", "", "redColor")});
    putText("abc");
    // Choosing the set is what runs the rules, so the log has to be in place before that call.
    vxtest::MessageLog log;
    chooseSet("Test");
    EXPECT_TRUE(log.contains("( : Regular Expression Error..."));
}

struct CostlyRuleRow
{
    const char *name;
    const char *start;
    const char *end;
    // How many x characters stand before the tail. Each is a possible start for the costly rule,
    // so the work grows with the square of this number.
    int xs;
    // Ends in b, so the last character shows whether the later rule still ran after the costly one
    // was stopped.
    const char *tail;
};

class CostlyRules : public SyntaxColoring, public ::testing::WithParamInterface<CostlyRuleRow>
{
};

// A rule that searches to the text end for each of its matches would take minutes over the
// text: it stops for the pass, logged, after its first matches, and the later rule colours on.
TEST_P(CostlyRules, StopForThePassAndLaterRulesColourTheRest)
{
    const CostlyRuleRow &row = GetParam();
    useSet({coloringRule(row.start, row.end, "redColor"), coloringRule("b", "", "blueColor")});
    putText(QString(row.xs, QLatin1Char('x')) + QString::fromUtf8(row.tail));
    vxtest::MessageLog log;
    chooseSet("Test");
    // The text may be coloured in several slices, and the last character has its final colour only
    // when none is left.
    ASSERT_TRUE(eventually([&] { return !document->isWholeColoringPending(); }));
    EXPECT_TRUE(log.contains("work limit for the pass"));
    platform::LayoutManager *pane = view->layoutManager();
    // Three characters tell the story: the first x was coloured before the limit was met, the last
    // x was never reached by the costly rule, and the closing b belongs to the rule after it.
    EXPECT_EQ(colorLetterOf(pane->temporaryAttributesAt(0)), 'r');
    EXPECT_EQ(colorLetterOf(pane->temporaryAttributesAt(row.xs - 1)), '.');
    EXPECT_EQ(colorLetterOf(pane->temporaryAttributesAt(document->textStorage()->length() - 1)),
              'b');
}

// In the first row no Q exists, so each of 20000 starts searches the remaining text in vain, about
// 200 million characters in all. In the second each look-ahead runs to the text end before it
// finds the y, which for 200000 starts comes to about 20 thousand million.
INSTANTIATE_TEST_SUITE_P(Engine, CostlyRules,
                         ::testing::Values(CostlyRuleRow{"an end that refers to the start's groups",
                                                         "(x)", "\\1Q", 20000, " b"},
                                           CostlyRuleRow{
                                               "a look-ahead that finds its end at the text end",
                                               "x(?=[\\s\\S]*y)", "", 200000, " yb"}),
                         vxtest::RowNameField());

// A long file opened with its set colours what its window shows before anything is painted,
// however tall the window (only the rest waits for later slices).
TEST_F(SyntaxColoring, ALongFileShowsItsFirstScreenColoured)
{
    useSet({keywordRule});
    // 200000 lines of seven characters make 1.4 million, enough for colouring to be still under
    // way when the first screen is examined.
    const QString path =
        makeFile(QStringLiteral("long.test"), QByteArray("int a;\n").repeated(200000));
    for (const QSize windowSize : {QSize(800, 600), QSize(1600, 2400)}) {
        // The size is stored before the file is opened, so that the new window comes up with it.
        platform::defaults().setDouble(settingskey::windowWidth, windowSize.width());
        platform::defaults().setDouble(settingskey::windowHeight, windowSize.height());
        Vx5Document *opened = open(path);
        ASSERT_TRUE(opened);
        Vx5TextView *shown = viewOf(opened);
        QImage screen(shown->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering into an image paints at once, without waiting for the event loop, so the view
        // is seen as its first paint would show it.
        shown->viewport()->render(&screen);
        // If colouring had already finished, the check below would say nothing about the first
        // screen being done ahead of the rest.
        ASSERT_TRUE(opened->isWholeColoringPending());
        const qsizetype lastShown =
            shown->characterIndexForViewportPoint(QPointF(2, shown->viewport()->height() - 2));
        // Every line has seven characters, so taking off the remainder gives the i of "int" on the
        // lowest visible line: 703 becomes 700.
        const qsizetype lineStart = lastShown - lastShown % 7;
        // Guards against a view that has not been laid out: the lowest line must lie beyond the
        // tenth for the colour check to mean anything.
        EXPECT_GT(lineStart, 7 * 10) << windowSize.height();
        EXPECT_EQ(colorLetterOf(shown->layoutManager()->temporaryAttributesAt(lineStart)), 'b')
            << windowSize.height();
        opened->close();
    }
}

// A long text's first screen is coloured as the set is chosen, the rest a slice at a time;
// a key typed meanwhile is taken, and the colours come out as one pass over the text gives
// them, a comment across the slices' seams included.
TEST_F(SyntaxColoring, ALongTextIsColouredFromItsStartAndKeysAreTakenMeanwhile)
{
    useSet({keywordRule, commentRule});
    QString text;
    std::string letters;
    // Each round places a comment across one of the positions 131072 and 262144. Plain lines fill
    // the text to about 3000 characters before the seam, then a comment of some 10000 runs over
    // it. The first begins at 128072 and ends near 138077.
    for (const qsizetype seam : {qsizetype(1) << 17, qsizetype(2) << 17}) {
        while (text.size() < seam - 3000) {
            text += QStringLiteral("int a;\n");
            letters += "bbb....";
        }
        const QString comment = "/*" + QStringLiteral(" int\n").repeated(2000) + "*/\n";
        text += comment;
        // The comment's colour lies over the keywords inside it, so all of it is grey except the
        // newline after its closing mark.
        letters += std::string(size_t(comment.size()) - 1, 'g') + ".";
    }
    // Another 70000 characters after the last comment leave keywords at the far end that the first
    // slice does not reach.
    for (int line = 0; line < 10000; ++line) {
        text += QStringLiteral("int a;\n");
        letters += "bbb....";
    }
    putText(text);
    view->setSelectedRange(Range{0, 0});
    chooseSet("Test");
    ASSERT_TRUE(document->isWholeColoringPending());
    platform::LayoutManager *pane = view->layoutManager();
    EXPECT_EQ(colorLetterOf(pane->temporaryAttributesAt(0)), 'b');
    // Seven characters before the end is the i of the last line's "int". It is still uncoloured,
    // which shows that choosing the set did not colour the whole text in one go.
    EXPECT_EQ(colorLetterOf(pane->temporaryAttributesAt(text.size() - 7)), '.');

    // The keys arrive while slices are outstanding, so the positions still to be coloured move by
    // four under the running pass.
    QTest::keyClicks(view, "int ");
    ASSERT_TRUE(eventually([&] { return !document->isWholeColoringPending(); }));
    // Typing starts an update of its own, counted apart from the whole colouring, so both must be
    // finished before the colours are compared.
    ASSERT_TRUE(eventually([&] { return !document->isLazyUpdatePending(); }));
    EXPECT_TRUE(document->string().startsWith(QStringLiteral("int int a;")));
    // The typed "int " is itself a keyword and a space, hence the four letters put before those
    // worked out for the original text.
    EXPECT_EQ(colours(), "bbb." + letters);
}

TEST_F(SyntaxColoring, APatternOverItsWorkLimitEndsForThePassAndLaterRulesRun)
{
    // A run of a's can be divided into ones and twos in very many ways, five for a run of four
    // already, and the b after it matches none of the endings. The engine would try them all
    // before giving up, so 3000 a's are certain to meet the limit.
    useSet({coloringRule("(a|aa)*[^ab]", "", "redColor"), coloringRule("b", "", "blueColor")});
    putText(QString(3000, QLatin1Char('a')) + "b");
    vxtest::MessageLog log;
    chooseSet("Test");
    EXPECT_TRUE(log.contains("work limit"));
    EXPECT_EQ(colours().back(), 'b');
}

TEST_F(SyntaxColoring, TypingInsideACommentRecoloursItFromTheLineWhereItBegins)
{
    useSet({stringRule, commentRule});
    putText("a\n/* one\ntwo\nthree */\nb");
    splitInTwo();
    chooseSet("Test");
    ASSERT_EQ(colours(), ".." + std::string(19, 'g') + "..");
    // Closing the comment early on its middle line: the rest must lose its colour, which only
    // a pass from the comment's first line can tell.
    view->setSelectedRange(Range{12, 0});
    // Index 12 is the newline after "two". With the mark typed there the comment covers 2 to 13,
    // twelve characters, and the eleven after it, including the old closing mark, belong to no
    // rule.
    QTest::keyClicks(view, "*/");
    EXPECT_EQ(document->string(), "a\n/* one\ntwo*/\nthree */\nb");
    ASSERT_TRUE(eventually([&] { return !document->isLazyUpdatePending(); }));
    EXPECT_EQ(colours(), ".." + std::string(12, 'g') + std::string(11, '.'));
}

// An opener typed at the top of a long text searches all the rest for its end: within the
// rule's work for the pass however long the text, so the comment colours on to the text end.
TEST_F(SyntaxColoring, AnOpenerTypedAtTheTopOfALongTextColoursItToItsEnd)
{
    useSet({commentRule});
    // 1.5 million lines of seven characters, 10.5 million in all, through which the opener typed
    // below has to search for an end that is not there.
    putText(QStringLiteral("int a;\n").repeated(1'500'000));
    chooseSet("Test");
    // The first colouring goes through the whole text in slices, so it is given up to five
    // minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isWholeColoringPending(); }, 300000));
    // Created only after the first colouring, so that it holds nothing but the messages of the
    // passes that typing starts.
    vxtest::MessageLog log;
    view->setSelectedRange(Range{0, 0});
    QTest::keyClicks(view, "/*");
    // The keys may leave a short update, a whole colouring or both outstanding, so the wait is for
    // neither to remain.
    ASSERT_TRUE(eventually(
        [&] { return !document->isLazyUpdatePending() && !document->isWholeColoringPending(); }));
    EXPECT_FALSE(log.contains("work limit"));
    const qsizetype length = document->textStorage()->length();
    // The second last character is the semicolon of the last line, which has no colour unless the
    // comment reaches it.
    EXPECT_EQ(colorLetterOf(view->layoutManager()->temporaryAttributesAt(length - 2)), 'g');
}

TEST_F(SyntaxColoring, ColoursNeverReachTheTextTheUndoListOrTheEditedState)
{
    useSet({keywordRule, commentRule});
    const QString path = makeFile("main.test", "int x; /* c */\n");
    Vx5Document *file = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(waitUntilOpened({file}));
    // No set was chosen here: the name main.test matched the set's file pattern as the file was
    // opened.
    EXPECT_EQ(file->syntaxColoringName(), "Test");
    platform::LayoutManager *layout = file->splitView()->firstTextView()->layoutManager();
    EXPECT_EQ(colorLetterOf(layout->temporaryAttributesAt(0)), 'b');
    // The comment opens at 7, so 8 is its asterisk.
    EXPECT_EQ(colorLetterOf(layout->temporaryAttributesAt(8)), 'g');
    EXPECT_FALSE(file->isDocumentEdited());
    EXPECT_FALSE(file->undoManager()->canUndo());
    // The colours checked above are temporary attributes of the layout manager. The same character
    // in the text storage must have none, since it is the storage that undo and saving work from.
    EXPECT_TRUE(file->textStorage()
                    ->attributesAt(0)
                    .value(platform::ForegroundColorAttributeName)
                    .isNull());
    file->saveDocument();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("int x; /* c */\n"));
}

TEST_F(SyntaxColoring, ChoosingTheSetInUseClearsTheColoursOfEveryPane)
{
    useSet({keywordRule});
    putText("int x");
    splitInTwo();
    chooseSet("Test");
    ASSERT_EQ(colours(), "bbb..");
    // The second choice of the same name acts as a switch: it empties the document's set name and
    // takes the colours off both panes.
    chooseSet("Test");
    EXPECT_TRUE(document->syntaxColoringName().isEmpty());
    EXPECT_EQ(colours(), ".....");
}

TEST_F(SyntaxColoring, ANewPaneStartsWithTheColoursOfTheFirst)
{
    useSet({keywordRule});
    putText("int x");
    chooseSet("Test");
    Vx5SplitView *split = document->splitView();
    // Nothing is chosen or recoloured after the split, so the new pane can only have its colours
    // from the splitting itself.
    split->splitPane(split->textViewArray().first());
    EXPECT_EQ(colours(), "bbb..");
}

TEST_F(SyntaxColoring, AnUnknownSetOrAnEmptyTextChangesNothing)
{
    useSet({keywordRule});
    chooseSet("Test"); // empty text
    EXPECT_EQ(panes().first()->temporaryAttributes().runCount(), 0);
    putText("int x");
    // The set stayed chosen although there was no text to colour at the time, so recolouring needs
    // no second choice, which would have turned it off.
    document->doRecoloring();
    ASSERT_EQ(colours(), "bbb..");
    chooseSet("Gone"); // no such set: the colours stay
    // The unknown name is still recorded as the document's choice, even though no rules stand
    // behind it.
    EXPECT_EQ(document->syntaxColoringName(), "Gone");
    EXPECT_EQ(colours(), "bbb..");
}

TEST_F(SyntaxColoring, RichTextShowsNoColours)
{
    useSet({keywordRule});
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *rich = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(rich && waitUntilOpened({rich}));
    Vx5TextView *richView = rich->splitView()->firstTextView();
    richView->insertText("int x");
    QAction item("Test");
    rich->setSyntaxColoring(&item);
    EXPECT_TRUE(richView->layoutManager()
                    ->temporaryAttributesAt(0)
                    .value(platform::ForegroundColorAttributeName)
                    .isNull());
}

TEST_F(SyntaxColoring, UnderlinedRulesUnderline)
{
    // Works on a copy, as keywordRule is shared by the other tests.
    ColoringRuleMap underlined = keywordRule;
    underlined.insert(languageset::underline, true);
    useSet({underlined});
    putText("int x");
    chooseSet("Test");
    EXPECT_EQ(panes()
                  .first()
                  ->temporaryAttributesAt(0)
                  .value(platform::UnderlineStyleAttributeName)
                  .toInt(),
              int(platform::UnderlineStyleSingle));
    // Index 4 is the x, outside the keyword, so the underline must end with the match.
    EXPECT_FALSE(
        panes().first()->temporaryAttributesAt(4).contains(platform::UnderlineStyleAttributeName));
}

TEST_F(SyntaxColoring, TheFactoryHtmlSetMakesAPlainDocumentHtmlSource)
{
    // useSet is not called, so the sets are those the store holds by itself, and the file's name
    // picks the one for HTML.
    const QString path = makeFile("page.html", "<p>hi</p>\n");
    Vx5Document *page = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntilOpened({page}));
    EXPECT_EQ(page->syntaxColoringName(), "HTML");
    EXPECT_EQ(page->openFileDocumentType(), -4);
    EXPECT_FALSE(page->isDocumentEdited());
    EXPECT_EQ(colorLetterOf(
                  page->splitView()->firstTextView()->layoutManager()->temporaryAttributesAt(1)),
              'b');
}

// An HTML set chosen from View > Coloring on a text file makes it HTML source for every
// question: the Browse and HTML preview items, the document's type and Shift-Return's <br>.
TEST_F(SyntaxColoring, AnHtmlSetChosenFromTheMenuMakesTheDocumentHtmlSourceEverywhere)
{
    const QString path = makeFile("notes.txt", "<p>hi</p>\n");
    Vx5Document *notes = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(notes);
    ASSERT_TRUE(waitUntilOpened({notes}));
    const QList<int> htmlItems{menutag::view::lastBrowseItem, menutag::html::previewInBrowser,
                               menutag::html::previewInAllBrowsers};
    // The items must be disabled beforehand, or finding them enabled later would not show that the
    // choice of the set did it.
    for (int tag : htmlItems)
        ASSERT_FALSE(menudriving::isEnabled(notes, tag)) << tag;

    QMenuBar *bar = notes->window()->menuBar();
    int htmlTag = 0;
    // The position of a set in the menu depends on which others are there, so the item is found by
    // its title within the range of tags. Zero stands for not found and is ruled out before it is
    // used.
    for (int tag = menutag::view::firstColoringSet; tag <= menutag::view::lastColoringSet; ++tag) {
        if (QAction *item = menudriving::shownItem(bar, tag); item && item->text() == "HTML")
            htmlTag = tag;
    }
    ASSERT_NE(htmlTag, 0);
    ASSERT_TRUE(menudriving::choose(notes, htmlTag));
    EXPECT_EQ(notes->syntaxColoringName(), "HTML");
    for (int tag : htmlItems)
        EXPECT_TRUE(menudriving::isEnabled(notes, tag)) << tag;
    EXPECT_TRUE(notes->isHTMLSource());
    EXPECT_EQ(notes->revertDocumentType(), -4); // "HTML Document" to scripts and the info pane
    Vx5TextView *notesView = notes->splitView()->firstTextView();
    notesView->setSelectedRange(Range{0, 0});
    QTest::keyClick(notesView, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(notes->string().startsWith("<br>")) << notes->string().toStdString();
}

TEST_F(SyntaxColoring, TheMenuListsTheSetsInOrderAndChoosingTheSetInUseTurnsItOff)
{
    // All three sets share one rule and leave out the key for colouring while typing, which is why
    // that item starts unchecked below.
    const QVariantMap rules{{languageset::ruleArray, QVariantList{keywordRule}}};
    Vx5SyntaxColoringStore::sharedInstance().setColoringDictionary(
        QVariantMap{{"b", rules}, {"A", rules}, {"c", rules}});
    putText("int x");
    QMenuBar *bar = document->window()->menuBar();
    const QStringList expected{"A", "b", "c"};
    // The sets take consecutive tags from 131103 in the order shown, so "b" is 131104 and the tag
    // after "c" must have no item.
    for (int i = 0; i < 3; ++i) {
        QAction *item = menudriving::shownItem(bar, 131103 + i);
        ASSERT_TRUE(item) << i;
        EXPECT_EQ(item->text(), expected.at(i));
    }
    EXPECT_EQ(menudriving::shownItem(bar, 131106), nullptr);

    ASSERT_TRUE(menudriving::choose(document, 131104));
    EXPECT_EQ(document->syntaxColoringName(), "b");
    EXPECT_EQ(colours(), "bbb..");
    EXPECT_TRUE(menudriving::shownItem(bar, 131104)->isChecked());
    EXPECT_FALSE(menudriving::shownItem(bar, 131103)->isChecked());
    EXPECT_TRUE(menudriving::isEnabled(document, 131101)); // Recolor
    // The set does not colour while typing until the item says so.
    EXPECT_FALSE(menudriving::shownItem(bar, 131102)->isChecked());
    // Switches colouring while typing on for the set in use; the check mark is read from the menu
    // again to see that it follows.
    ASSERT_TRUE(menudriving::choose(document, 131102));
    EXPECT_TRUE(menudriving::shownItem(bar, 131102)->isChecked());

    // The same item as before, now for the set in use, so it turns colouring off and the Recolor
    // item is disabled with it.
    ASSERT_TRUE(menudriving::choose(document, 131104));
    EXPECT_TRUE(document->syntaxColoringName().isEmpty());
    EXPECT_EQ(colours(), ".....");
    EXPECT_FALSE(menudriving::shownItem(bar, 131104)->isChecked());
    EXPECT_FALSE(menudriving::isEnabled(document, 131101));
}

struct TypingPlace
{
    const char *name;
    // A function rather than a number, because two of the places depend on the length of a text
    // that the test builds only when it runs.
    qsizetype (*at)(const QString &text); // where the caret goes
};

class TypingInColouredText : public SyntaxColoring,
                             public ::testing::WithParamInterface<TypingPlace>
{
};

// Every pane's colours stay on their characters when a key adds one before them, and undo puts
// them back, wherever in the text the key was typed.
TEST_P(TypingInColouredText, KeepsEveryPanesColoursOnTheirCharactersAndUndoPutsThemBack)
{
    useSet({keywordRule, commentRule, stringRule});
    QString text;
    std::string letters;
    for (int line = 0; line < 40; ++line) {
        text += QStringLiteral("int a; /* c */ \"s\"\n");
        // Nineteen letters for nineteen characters, so the 40 lines make 760. No two rules overlap
        // here, and their order does not affect the result.
        letters += "bbb....ggggggg.rrr.";
    }
    putText(text);
    splitInTwo();
    chooseSet("Test");
    ASSERT_EQ(colours(), letters);

    const qsizetype at = GetParam().at(text);
    view->setSelectedRange(Range{at, 0});
    QTest::keyClicks(view, "x");
    ASSERT_TRUE(eventually([&] { return !document->isLazyUpdatePending(); }));
    std::string typed = letters;
    // The typed x matches no rule, so one plain letter goes in at the caret and every letter
    // behind it moves along by one.
    typed.insert(size_t(at), 1, '.');
    EXPECT_EQ(colours(), typed);

    // Takes back the x alone, because putText closed the undo group of the inserted text.
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::undo));
    EXPECT_EQ(document->string(), text);
    ASSERT_TRUE(eventually([&] { return !document->isLazyUpdatePending(); }));
    EXPECT_EQ(colours(), letters);
}

// The carets fall at 6, 405 and 760. The first two both lie just after the semicolon of their
// line, where an x changes no match, and the last is behind the final newline.
INSTANTIATE_TEST_SUITE_P(
    Places, TypingInColouredText,
    ::testing::Values(
        TypingPlace{"on the first line", [](const QString &) { return qsizetype(6); }},
        TypingPlace{"on a middle line",
                    [](const QString &text) { return text.indexOf(u'\n', text.size() / 2) + 7; }},
        TypingPlace{"after the last line", [](const QString &text) { return text.size(); }}),
    vxtest::RowNameField());

int bluishPixels(QWidget *viewport)
{
    const QImage image = viewport->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts only pixels near full blue. An edge pixel blended halfway with white has red
            // and green near 128 and is left out, so smoothed dark text does not pass for a
            // keyword.
            count += c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    }
    return count;
}

TEST_F(SyntaxColoring, EveryPanePaintsTheColoursAndUnderlines)
{
    useSet({keywordRule});
    putText("int x");
    splitInTwo();
    // With no set chosen there must be no blue at all, so that whatever is counted afterwards
    // comes from the colouring.
    for (Vx5SingleTextView *pane : document->splitView()->textViewArray())
        EXPECT_EQ(bluishPixels(pane->textView()->viewport()), 0);
    chooseSet("Test");
    QList<QImage> plain;
    for (Vx5SingleTextView *pane : document->splitView()->textViewArray()) {
        EXPECT_GT(bluishPixels(pane->textView()->viewport()), 0);
        plain.append(pane->textView()->viewport()->grab().toImage());
    }
    ColoringRuleMap underlined = keywordRule;
    underlined.insert(languageset::underline, true);
    useSet({underlined});
    // The store now holds different rules under the same name. Choosing "Test" again would switch
    // it off, so the document is told to recolour instead.
    document->doRecoloring();
    const QList<Vx5SingleTextView *> panes = document->splitView()->textViewArray();
    // Each pane is compared with its own earlier picture, in which the keyword was blue without a
    // line, so the underline accounts for the difference.
    for (int i = 0; i < panes.size(); ++i)
        EXPECT_NE(panes.at(i)->textView()->viewport()->grab().toImage(), plain.at(i)) << i;
}

// A line far wider than the view, not wrapped: the colours show at its start, in its middle and
// at its end, and only the keywords are coloured.
TEST_F(SyntaxColoring, ALongUnwrappedLineShowsItsColoursWhereverItIsScrolled)
{
    useSet({keywordRule});
    QString line;
    // The digit is kept to one place by the remainder, so each piece has eight characters and the
    // line has 12000.
    for (int i = 0; i < 1500; ++i)
        line += QStringLiteral("int x%1; ").arg(i % 10);
    putText(line);
    ASSERT_TRUE(menudriving::choose(document, menutag::format::noWrapping));
    chooseSet("Test");
    for (const qsizetype place : {qsizetype(0), line.size() / 2, line.size()}) {
        view->setSelectedRange(Range{place, 0});
        view->scrollRangeToVisible(Range{place, 0});
        // Lets the scrolling and any waiting updates take effect before the view is grabbed.
        QApplication::processEvents();
        EXPECT_GT(bluishPixels(view->viewport()), 20) << "scrolled to " << place;
    }
    const std::string letters = colours();
    // The last nine characters are " int x9; ": the space before the last piece, its keyword, then
    // five plain ones, so colour has not spread beyond the keyword.
    EXPECT_EQ(letters.substr(letters.size() - 9), ".bbb.....");
}

} // namespace

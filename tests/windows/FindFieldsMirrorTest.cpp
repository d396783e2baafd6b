// The find fields as the user types into them: what is typed in the find panel shows in the
// search field of every window's toolbar and the other way round, a failed find leaves the
// text of both fields selected, the entries scripts use leave what the fields show alone when
// told not to record, and a regular expression the engine gives up on says so.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "platform/FindStore.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

const QString kTooComplex = QStringLiteral("Regular expression too complex for this text.");

class FindFields : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        useItems({ids::SearchDoc, ids::ReplaceDoc});
        Vx5FindPanelController::installPanelLoader();
        // The shared finder outlives each test: start from empty fields and plain finding.
        finder()->loadUI();
        finder()->setFindString(QString(), false);
        finder()->setReplaceString(QString());
        finder()->changeFindOptions(0);
        if (panel()->regExpressionChkBox()->isChecked())
            panel()->regExpressionChkBox()->click();
    }
    void TearDown() override
    {
        panel()->hide();
        ToolbarFixture::TearDown();
    }

    static Vx5TextFinder *finder() { return Vx5TextFinder::sharedInstance(); }
    static Vx5TextFinderPanel *panel() { return Vx5FindPanelController::findPanel(finder()); }
    static Vx5SearchField *searchFieldOf(Vx5Document *document)
    {
        return document->windowController()->searchField();
    }
    static Vx5SearchField *replaceFieldOf(Vx5Document *document)
    {
        return document->windowController()->replaceField();
    }
    // Shows the panel and types into one of its fields, replacing what it held.
    static void typeInPanel(Vx5FindTextView *field, const QString &text)
    {
        Vx5FindPanelController::orderFrontFindPanel(finder());
        field->setFocus();
        // What the field holds is selected (as a click into it does), so typing replaces it.
        field->setSelectedRange(Range{0, field->string().size()});
        QTest::keyClicks(field, text);
    }
    static void typeInToolbar(Vx5SearchField *field, const QString &text)
    {
        field->window()->activateWindow();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

TEST_F(FindFields, TypingInAnyFindFieldShowsInEveryOther)
{
    Vx5Document *first = openDocument(true, QStringLiteral("one"));
    Vx5Document *second = openDocument(true, QStringLiteral("two"));

    typeInPanel(panel()->findTextField(), QStringLiteral("needle"));
    EXPECT_EQ(searchFieldOf(first)->text(), QStringLiteral("needle"));
    EXPECT_EQ(searchFieldOf(second)->text(), QStringLiteral("needle"));

    typeInToolbar(searchFieldOf(second), QStringLiteral("haystack"));
    EXPECT_EQ(panel()->findTextField()->string(), QStringLiteral("haystack"));
    EXPECT_EQ(searchFieldOf(first)->text(), QStringLiteral("haystack"));
    EXPECT_EQ(searchFieldOf(second)->text(), QStringLiteral("haystack"));

    typeInPanel(panel()->replaceTextField(), QStringLiteral("pin"));
    EXPECT_EQ(replaceFieldOf(first)->text(), QStringLiteral("pin"));
    EXPECT_EQ(replaceFieldOf(second)->text(), QStringLiteral("pin"));
    EXPECT_EQ(searchFieldOf(first)->text(), QStringLiteral("haystack")); // each its own string

    typeInToolbar(replaceFieldOf(first), QStringLiteral("nail"));
    EXPECT_EQ(panel()->replaceTextField()->string(), QStringLiteral("nail"));

    // A window opened later shows what the fields show.
    Vx5Document *third = openDocument(true, QStringLiteral("three"));
    EXPECT_EQ(searchFieldOf(third)->text(), QStringLiteral("haystack"));
    EXPECT_EQ(replaceFieldOf(third)->text(), QStringLiteral("nail"));
}

TEST_F(FindFields, AFailedFindSelectsTheTextOfTheToolbarField)
{
    Vx5Document *document = openDocument(true, QStringLiteral("one two"));
    ToolbarFixture::textViewOf(document)->setSelectedRange(Range{0, 0});
    typeInPanel(panel()->findTextField(), QStringLiteral("three"));
    QTest::mouseClick(panel()->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(panel()->statusField()->text(), QStringLiteral("Not found."));
    EXPECT_EQ(searchFieldOf(document)->selectedText(), QStringLiteral("three"));
    EXPECT_EQ(panel()->findTextField()->selectedRange(), (Range{0, 5}));

    // Find All in the whole document that finds nothing does the same.
    searchFieldOf(document)->deselect();
    Vx5FindPanelController::performCommand(finder(), "findAllinDocument");
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Not found."));
    EXPECT_EQ(searchFieldOf(document)->selectedText(), QStringLiteral("three"));

    // A find that succeeds leaves it alone.
    searchFieldOf(document)->deselect();
    typeInPanel(panel()->findTextField(), QStringLiteral("two"));
    QTest::mouseClick(panel()->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(ToolbarFixture::textViewOf(document)->selectedRange(), (Range{4, 3}));
    EXPECT_TRUE(searchFieldOf(document)->selectedText().isEmpty());
}

// The entries scripts and other parts of the editor use, told not to record: whatever the user
// typed into the fields since the last find stays there, and the strings, the find store and
// the histories stay as they were.
struct ScriptEntryCase
{
    const char *name;
    std::function<void(Vx5TextFinder &, Vx5Document *)> run;
};

class ScriptEntriesLeaveTheFields : public FindFields,
                                    public ::testing::WithParamInterface<ScriptEntryCase>
{
};

TEST_P(ScriptEntriesLeaveTheFields, WhatTheUserTypedStaysInEveryField)
{
    Vx5Document *document = openDocument(true, QStringLiteral("one two one"));
    finder()->setFind(QStringLiteral("earlier"), QStringLiteral("earlier replacement"));
    typeInPanel(panel()->findTextField(), QStringLiteral("mine"));
    typeInPanel(panel()->replaceTextField(), QStringLiteral("my replacement"));
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const QVariant store = defaults.object(platform::FindStore::kDefaultsKey);
    const QVariant findHistory = defaults.object(Vx5FindHistory::findHistoryKey);
    const QVariant replaceHistory = defaults.object(Vx5FindHistory::replaceHistoryKey);

    GetParam().run(*finder(), document);

    EXPECT_EQ(panel()->findTextField()->string(), QStringLiteral("mine"));
    EXPECT_EQ(panel()->replaceTextField()->string(), QStringLiteral("my replacement"));
    EXPECT_EQ(searchFieldOf(document)->text(), QStringLiteral("mine"));
    EXPECT_EQ(replaceFieldOf(document)->text(), QStringLiteral("my replacement"));
    EXPECT_EQ(finder()->findString(), QStringLiteral("earlier"));
    EXPECT_EQ(finder()->replaceString(), QStringLiteral("earlier replacement"));
    EXPECT_EQ(defaults.object(platform::FindStore::kDefaultsKey), store);
    EXPECT_EQ(defaults.object(Vx5FindHistory::findHistoryKey), findHistory);
    EXPECT_EQ(defaults.object(Vx5FindHistory::replaceHistoryKey), replaceHistory);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ScriptEntriesLeaveTheFields,
    ::testing::Values(
        ScriptEntryCase{"find",
                        [](Vx5TextFinder &finder, Vx5Document *document) {
                            EXPECT_TRUE(
                                finder.find(QStringLiteral("two"), 0, true, false, document));
                        }},
        ScriptEntryCase{"replace",
                        [](Vx5TextFinder &finder, Vx5Document *document) {
                            finder.replace(QStringLiteral("one"), QStringLiteral("1"), 0, false,
                                           document, false);
                        }},
        ScriptEntryCase{"replaceAll",
                        [](Vx5TextFinder &finder, Vx5Document *document) {
                            EXPECT_EQ(finder.replaceAll(QStringLiteral("one"), QStringLiteral("1"),
                                                        0x40, false, document, false),
                                      2);
                        }},
        ScriptEntryCase{
            "findAll",
            [](Vx5TextFinder &finder, Vx5Document *document) {
                // The entry searches the selection.
                document->splitView()->firstTextView()->setSelectedRange(Range{0, 11});
                EXPECT_EQ(
                    finder.findAll(QStringLiteral("one"), 0x40, false, false, document).size(), 2);
            }}),
    [](const ::testing::TestParamInfo<ScriptEntryCase> &info) {
        return std::string(info.param.name);
    });

// The find panel's Find Next and Find All say when the engine gave up on a regular expression,
// which is not the same as finding nothing.
struct TooComplexCase
{
    const char *name;
    QString text;
    QString pattern;
    bool ignoreCase;
    const char *button; // "findNext" or "findAll"
    qsizetype start;    // the caret
};

class TooComplexFromThePanel : public FindFields,
                               public ::testing::WithParamInterface<TooComplexCase>
{
};

TEST_P(TooComplexFromThePanel, TheStatusSaysSo)
{
    const TooComplexCase &row = GetParam();
    Vx5Document *document = openDocument(true, row.text);
    ToolbarFixture::textViewOf(document)->setSelectedRange(Range{row.start, 0});
    Vx5FindPanelController::orderFrontFindPanel(finder());
    panel()->regExpressionChkBox()->click();
    ASSERT_TRUE(panel()->regExpressionChkBox()->isChecked());
    if (panel()->ignoreCaseChkBox()->isChecked() != row.ignoreCase)
        panel()->ignoreCaseChkBox()->click();
    typeInPanel(panel()->findTextField(), row.pattern);
    QPushButton *button =
        QByteArray(row.button) == "findNext" ? panel()->findNextButton() : panel()->findAllButton();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(panel()->statusField()->text(), kTooComplex);
    EXPECT_EQ(document->shortMessage(), kTooComplex);
    EXPECT_EQ(ToolbarFixture::textViewOf(document)->selectedRange(), (Range{row.start, 0}));
}

const QString kThreeLines =
    (QString(2000, u'a') + QStringLiteral("!\n")).repeated(2) + QString(2000, u'a') + u'!';
const QString kOneLine = QString(4000, u'a');

INSTANTIATE_TEST_SUITE_P(
    Patterns, TooComplexFromThePanel,
    // The first two lines end in "!\n", which matches at once: Find Next starts on the last
    // line, and Find All lists the first two before it gives up.
    ::testing::Values(
        TooComplexCase{"threeLinesFindNext", kThreeLines, "a*a*![^a!]", true, "findNext", 4004},
        TooComplexCase{"threeLinesFindAll", kThreeLines, "a*a*![^a!]", true, "findAll", 0},
        TooComplexCase{"oneLineFindNext", kOneLine, "a*a*[^a]a", false, "findNext", 0},
        TooComplexCase{"oneLineFindAll", kOneLine, "a*a*[^a]a", false, "findAll", 0}),
    [](const ::testing::TestParamInfo<TooComplexCase> &info) {
        return std::string(info.param.name);
    });

} // namespace

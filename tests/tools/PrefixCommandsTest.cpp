// Add Prefix, Remove Prefix, Remove Line Feeds and Tabs and Trim Lines chosen from the Tools
// menu on open documents: the text each leaves, the selection and one undo step per command.
#include "ToolsFixture.h"

#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5TextToolHooks.h"
#include "document/SheetFields.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5PrefixSheet.h"
#include "document/Vx5TrimSettingsPanel.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using platform::Range;
namespace tags = menutag::texttools;

class PrefixCommands : public ToolsFixture
{
};

TEST_F(PrefixCommands, AddTwiceThenRemoveOneLevel)
{
    Vx5Document *document = openDocument(QStringLiteral("text"));
    // A caret without a selection is enough: the command works on the whole line around it.
    select(document, {Range{2, 0}});
    choose(document, tags::addPrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("> text"));
    choose(document, tags::addPrefix);
    // A second level closes up to the first: the new prefix loses its trailing space before an
    // existing one, giving ">> text" and not "> > text".
    EXPECT_EQ(textOf(document), QStringLiteral(">> text"));
    EXPECT_EQ(selectionOf(document), (QVector<Range>{Range{0, 7}}));
    // The earlier commands have left steps of their own, so the count is compared with its value
    // just before the command.
    const int steps = undoSteps(document);
    choose(document, tags::removePrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("> text"));
    EXPECT_EQ(undoSteps(document), steps + 1);
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), QStringLiteral(">> text"));
}

TEST_F(PrefixCommands, ThreeRangesOneUndoStep)
{
    Vx5Document *document = openDocument(QStringLiteral("one\ntwo\nthree\nfour\n"));
    // The ranges touch lines one, three and four; "two" lies between them and must stay as it is.
    select(document, {Range{0, 1}, Range{8, 1}, Range{14, 2}});
    const int steps = undoSteps(document);
    choose(document, tags::addPrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("> one\ntwo\n> three\n> four\n"));
    // Each selection grows to its whole line with the line feed and moves by the two characters of
    // each prefix put in before it: line three starts at 8 + 2 = 10, line four at 14 + 4 = 18.
    EXPECT_EQ(selectionOf(document), (QVector<Range>{Range{0, 6}, Range{10, 8}, Range{18, 7}}));
    EXPECT_EQ(undoSteps(document), steps + 1);
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), QStringLiteral("one\ntwo\nthree\nfour\n"));
}

TEST_F(PrefixCommands, PrefixesOfPatternCharactersAddAndRemove)
{
    // These prefixes hold characters with a meaning in regular expressions. Unescaped, ")" and
    // "(*" would not compile, and "|" would match the empty string, so removal would fail or take
    // the wrong text.
    for (const char *prefix : {"| ", ")", "(*", "\\"}) {
        defaults().setString(settingskey::prefixString, QString::fromLatin1(prefix));
        Vx5Document *document = openDocument(QStringLiteral("text\n"));
        select(document, {Range{0, 0}});
        choose(document, tags::addPrefix);
        choose(document, tags::addPrefix);
        // The outer level is added without its trailing space, so "| " twice gives "|| text",
        // while ")" has no space to lose and gives "))text".
        const QString trimmed = QString::fromLatin1(prefix).trimmed();
        EXPECT_EQ(textOf(document),
                  trimmed + QString::fromLatin1(prefix) + QStringLiteral("text\n"))
            << prefix;
        choose(document, tags::removePrefix);
        choose(document, tags::removePrefix);
        EXPECT_EQ(textOf(document), QStringLiteral("text\n")) << prefix;
    }
}

TEST_F(PrefixCommands, PrefixAfterTheIndent)
{
    defaults().setBool(settingskey::prefixAfterIndent, true);
    Vx5Document *document = openDocument(QStringLiteral("  text"));
    choose(document, tags::addPrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("  > text"));
}

TEST_F(PrefixCommands, JoinAsksForTheWholeTextAndRemovesPrefixes)
{
    Vx5Document *document = openDocument(QStringLiteral(">> hello\n>> world\n\n>>text\n"));
    // With no selection the command would change the whole document, so it asks first. Button 1
    // cancels and button 0 goes ahead.
    select(document, {Range{0, 0}});
    answerAlerts({1}); // Cancel changes nothing
    choose(document, tags::removeLineFeedsAndTabs);
    EXPECT_EQ(textOf(document), QStringLiteral(">> hello\n>> world\n\n>>text\n"));
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(),
              QStringLiteral("'Remove LF's & Prefixes' will be carried out for the whole "
                             "document. Are you sure?"));
    // Smart insertion decides whether a space replaces the joined line feed. It is set here
    // explicitly, because the expected "hello world" depends on it.
    textView(document)->setTextCheckingOn(platform::TextViewBase::TextChecking::SmartInsertDelete,
                                          true);
    answerAlerts({0});
    const int steps = undoSteps(document);
    choose(document, tags::removeLineFeedsAndTabs);
    // The empty line ends the paragraph, so the join stops there and the last line keeps its own
    // start.
    EXPECT_EQ(textOf(document), QStringLiteral("hello world\n\n>>text\n"));
    EXPECT_EQ(undoSteps(document), steps + 1);
}

TEST_F(PrefixCommands, JoinWithoutSmartInsertAndInJapanese)
{
    Vx5Document *document = openDocument(QStringLiteral("hello\nworld\n日本\n語"));
    // With smart insertion off, lines are joined with nothing between them: "hello" and "world"
    // become "helloworld".
    textView(document)->setTextCheckingOn(platform::TextViewBase::TextChecking::SmartInsertDelete,
                                          false);
    select(document, {Range{0, 19}});
    choose(document, tags::removeLineFeedsAndTabs);
    EXPECT_EQ(textOf(document), QStringLiteral("helloworld日本語"));
}

TEST_F(PrefixCommands, UseSelectionAsPrefix)
{
    Vx5Document *document = openDocument(QStringLiteral("% text\nline\n"));
    select(document, {Range{0, 2}});
    choose(document, tags::useSelectionAsPrefix);
    // The selection is stored as it is, trailing space included; trimmed, the next command would
    // write "%line".
    EXPECT_EQ(defaults().stringForKey(settingskey::prefixString), QStringLiteral("% "));
    select(document, {Range{7, 0}});
    choose(document, tags::addPrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("% text\n% line\n"));
    // Storing a value equal to the default leaves no user value behind, which the next line
    // checks.
    defaults().setString(settingskey::prefixString, QStringLiteral("> "));
    EXPECT_FALSE(defaults().hasUserValue(settingskey::prefixString));
}

TEST_F(PrefixCommands, HardWrapPutsThePrefixOnEveryLine)
{
    defaults().setBool(settingskey::addPrefix, true);
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota");
    Vx5Document *document = openDocument(words);
    // The width is measured in the view's own font, so the test does not depend on which fonts are
    // installed.
    const double characterWidth =
        QFontMetricsF(textView(document)->layoutManager()->font()).horizontalAdvance(u'a');
    defaults().setDouble(settingskey::trimmingWidth, characterWidth * 10);
    select(document, {Range{0, 0}});
    choose(document, tags::trimLines);
    const QStringList lines = textOf(document).split(u'\n');
    // Makes sure the text really was wrapped; a single prefixed line would say nothing about the
    // lines after it.
    ASSERT_GT(lines.size(), 3);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("> "))) << qPrintable(line);
        // Two characters for the prefix, and twelve instead of ten for the rest, as the width is
        // ten times that of "a" and narrower letters may let more fit.
        EXPECT_LE(line.size(), 2 + 12) << qPrintable(line);
    }
    QString joined = textOf(document);
    joined.remove(QStringLiteral("> ")).replace(u'\n', QString());
    // Spaces are removed from both sides, since a break may fall at one; what is compared is that
    // no letter was lost, doubled or moved.
    EXPECT_EQ(joined.remove(u' '), QString(words).remove(u' '));
}

TEST_F(PrefixCommands, TooNarrowTellsTheUserAndKeepsOneUndoStep)
{
    defaults().setBool(settingskey::addPrefix, true);
    // Nine characters of prefix are meant to be wider than the 20 points set below, leaving no
    // room for text on a line.
    defaults().setString(settingskey::prefixString, QStringLiteral(">>>>>>>> "));
    defaults().setDouble(settingskey::trimmingWidth, 20);
    Vx5Document *document = openDocument(QStringLiteral("some words here"));
    const int steps = undoSteps(document);
    choose(document, tags::trimLines);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Add Prefixes with Hard Wrapping Failed"));
    // An upper bound, not an exact count: a run that fails before changing anything may leave no
    // step at all.
    EXPECT_LE(undoSteps(document), steps + 1);
}

TEST_F(PrefixCommands, AddPrefixWithWrappingKeepsLevelsApart)
{
    const QString many = QStringLiteral(">").repeated(1000);
    Vx5Document *document = openDocument(QStringLiteral("> \n\n") + many + QStringLiteral(" x\n"));
    // Far wider than any line here, so no line is broken and the result shows the prefixes alone.
    defaults().setDouble(settingskey::trimmingWidth, 100000);
    select(document, {Range{0, textOf(document).size()}});
    choose(document, tags::addPrefixWithWrapping);
    // Each line goes one level deeper by itself: "> " becomes ">> ", the empty line gets a prefix
    // of its own, and the run of 1000 signs grows to 1001 without being wrapped or merged with a
    // neighbour.
    EXPECT_EQ(textOf(document), QStringLiteral(">> \n> \n") + many + QStringLiteral("> x\n"));
}

TEST_F(PrefixCommands, TrimSheetShowsCharactersLessOneUnderTheRules)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    document->setWordWrappingMode(1);
    const double perCharacter = sheetfields::pointsPerUnit(3);
    defaults().setInteger(settingskey::trimmingUnit, 3);
    // The stored width is in points. 25 characters are shown as 24 in this wrapping mode, and Set
    // has to add the one back: otherwise each opening and closing of the sheet would shrink the
    // width by one.
    defaults().setDouble(settingskey::trimmingWidth, 25 * perCharacter);
    // The answer is given before the sheet is opened, so that it is ready when the sheet appears.
    answerSheets<Vx5TrimSettingsPanel>([&](Vx5TrimSettingsPanel *sheet) {
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("fieldTrimWidth"));
        EXPECT_EQ(field->text(), QStringLiteral("24"));
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showTrimSettings(nullptr);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(settingskey::trimmingWidth), 25 * perCharacter);

    answerSheets<Vx5TrimSettingsPanel>([](Vx5TrimSettingsPanel *sheet) {
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("fieldTrimWidth"));
        auto *unit = sheet->findChild<QComboBox *>(QStringLiteral("popWidthUnit"));
        unit->setCurrentIndex(0);
        sheet->widthUnitChanged();
        field->setText(QStringLiteral("0"));
        // A width of zero is refused and the sheet stays open, so the same sheet can then accept
        // 300.
        EXPECT_FALSE(sheet->setClicked());
        EXPECT_TRUE(sheet->isVisible());
        field->setText(QStringLiteral("300"));
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showTrimSettings(nullptr);
    // 300 in the first unit equals the default width, so no user value remains.
    EXPECT_FALSE(defaults().hasUserValue(settingskey::trimmingWidth));
}

TEST_F(PrefixCommands, PrefixSheetReturnPressesSetAndAltReturnBreaksTheLine)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    answerSheets<Vx5PrefixSheet>([](Vx5PrefixSheet *sheet) {
        Vx5PrefixTextView *field = sheet->prefixField();
        EXPECT_EQ(field->stringValue(), QStringLiteral("> "));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("| "));
        QTest::keyClick(field, Qt::Key_Return, Qt::AltModifier);
        // The typed text has replaced the old "> " instead of following it, and Alt+Return has
        // added a line feed without closing the sheet.
        EXPECT_EQ(field->stringValue(), QStringLiteral("| \n"));
        // Takes the line feed out again, so that the prefix stored by the plain Return is "| " on
        // one line.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(sheet->isVisible());
    });
    document->showPrefix(nullptr);
    EXPECT_EQ(defaults().stringForKey(settingskey::prefixString), QStringLiteral("| "));
    select(document, {Range{0, 0}});
    choose(document, tags::addPrefix);
    EXPECT_EQ(textOf(document), QStringLiteral("| text\n"));
}

TEST_F(PrefixCommands, AStoredWidthOfNothingIsRefusedWithTheFailure)
{
    // Zero and a negative width are refused alike: the text stays as it was, and the user sees the
    // same message as for a prefix that is too wide.
    for (const double width : {0.0, -5.0}) {
        defaults().setDouble(settingskey::trimmingWidth, width);
        Vx5Document *document = openDocument(QStringLiteral("some words\n"));
        select(document, {Range{0, 0}});
        choose(document, tags::trimLines);
        EXPECT_EQ(textOf(document), QStringLiteral("some words\n"));
        ASSERT_FALSE(alertTitles().isEmpty());
        // The last title is compared, because the list may still hold the one from the round
        // before.
        EXPECT_EQ(alertTitles().last(), QStringLiteral("Add Prefixes with Hard Wrapping Failed"));
    }
}

TEST_F(PrefixCommands, TheServicesJoinLeavesNoUndoStep)
{
    Vx5TextToolHooks::install();
    Vx5Document *document = openDocument(QStringLiteral("> one\n> two\n"));
    const int steps = undoSteps(document);
    // The range of 12 covers both lines with their line feeds. The result has no space between the
    // words and keeps the final line feed.
    Vx5ServiceTextTools::shared().doRemoveLFandTab(document, Range{0, 12}, true);
    EXPECT_EQ(textOf(document), QStringLiteral("onetwo\n"));
    EXPECT_EQ(undoSteps(document), steps);
    // The hooks are shared by the whole process. Both tables are put back to empty, so that what
    // was installed here does not reach later tests.
    Vx5ServiceTextTools::shared() = {};
    Vx5DocumentHooks::shared() = {};
}

TEST_F(PrefixCommands, UntitledNamesByDateHoldNoSlash)
{
    // Both types build the name from the date. A slash, common in short dates, would be read as a
    // folder separator if the name became a file name.
    for (const int nameType : {3, 4}) {
        defaults().setInteger(settingskey::newDocumentNameType, nameType);
        Vx5Document *document = openDocument(QString());
        const QString name = document->untitledDocumentName(false);
        EXPECT_FALSE(name.contains(u'/')) << qPrintable(name);
        // Something must stand before the hyphen, and the name ends in exactly three digits, as in
        // "name-001".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+-\\d{3}$")).match(name).hasMatch())
            << qPrintable(name);
    }
}

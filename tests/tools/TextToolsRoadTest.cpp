// One session over a Japanese text, every step through the Tools and Format items and their
// sheets: widths unified in three ranges and undone in one step, kanji to readings, a paragraph
// hard-wrapped with prefixes under the line-breaking rules, lines sorted by reading, the check
// against Shift_JIS, a garbled line repaired and a date stamped by a fixed clock.
#include "ToolsFixture.h"

#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5TextToolHooks.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5FixGrabledSheet.h"
#include "document/Vx5SortSheet.h"
#include "find/Vx5MarkListController.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/text/LayoutManager.h"
#include "support/MarkListProbe.h"
#include "support/TextViewPointer.h"
#include "tools/Vx5CalendarDate.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QTest>

using platform::Range;
namespace encodings = platform::StringEncodings;
namespace tags = menutag::texttools;

class TextToolsRoad : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        Vx5MarkListController::installDocumentHooks();
        Vx5TextToolHooks::install();
        // The list has to start empty, because the test later expects exactly one entry in it.
        resetMarkList();
        Vx5CalendarDate::setClock([] {
            return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, 9 * 3600);
        });
    }
    void TearDown() override
    {
        Vx5CalendarDate::setClock(nullptr);
        resetMarkList();
        // The hooks and services are shared by the process, so both are put back to their empty
        // state for the next test.
        Vx5DocumentHooks::shared() = {};
        Vx5ServiceTextTools::shared() = {};
        ToolsFixture::TearDown();
    }
    // Finds the first occurrence only, and gives location -1 if there is none, so the part must be
    // present. Call it anew before each step, since the earlier tools shift the text.
    static Range rangeOf(Vx5Document *document, const QString &part)
    {
        return Range{textOf(document).indexOf(part), part.size()};
    }
};

TEST_F(TextToolsRoad, AJapaneseTextThroughEveryTool)
{
    const QByteArray sjis =
        platform::Encodings::encode(QStringLiteral("日本語"), encodings::ShiftJIS).bytes;
    // Latin-1 turns each of the six Shift_JIS bytes into one character, so no byte is lost and the
    // repair further down can get them back.
    const QString garbled = QString::fromLatin1(sjis);
    const QString quote =
        QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");
    // Each line is the material of one later step. The emoji closes the text because Shift_JIS
    // cannot hold it.
    const QString original = QStringLiteral("ＡＢＣ１\nｱｲｳ\nＸＹＺ\n東京\n") + quote +
                             QStringLiteral("\nばば\nはは\nはば\n") + garbled +
                             QStringLiteral("\n\U0001F600\n");
    Vx5Document *document = openDocument(original);
    document->setWordWrappingMode(1);

    // An Alt-drag over the first three lines selects one range on each; they are unified and
    // undone as one step.
    Vx5TextView *view = textView(document);
    // Index 4 is the line feed of the first line, so its x lies behind four full-width characters;
    // index 9 starts the third line and gives the y. The shorter lines end before that x and are
    // selected up to their own ends.
    const QPoint from = textviewpointer::leftOf(view, 0);
    const QPoint to(textviewpointer::leftOf(view, 4).x(), textviewpointer::pointOf(view, 9).y());
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::AltModifier, from);
    // The move is built by hand because it must carry the held button and the Alt key, which
    // QTest::mouseMove() cannot pass on.
    QMouseEvent drag(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(view->viewport(), &drag);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::AltModifier, to);
    ASSERT_EQ(selectionOf(document), (QVector<Range>{{0, 4}, {5, 3}, {9, 3}}));
    const int steps = undoSteps(document);
    choose(document, tags::unifyCharacterWidth);
    EXPECT_TRUE(textOf(document).startsWith(QStringLiteral("ABC1\nアイウ\nXYZ\n")));
    EXPECT_EQ(undoSteps(document), steps + 1);
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), original);

    select(document, {rangeOf(document, QStringLiteral("東京"))});
    choose(document, tags::kanjiToHiragana);
    EXPECT_TRUE(textOf(document).contains(QStringLiteral("\nとうきょう\n")));

    // Twenty characters a line, the prefix on each.
    defaults().setBool(settingskey::addPrefix, true);
    // The width is measured in the font the view really uses, so twenty characters stay twenty
    // whatever font the machine supplies.
    const double character = QFontMetricsF(textView(document)->layoutManager()->font())
                                 .horizontalAdvance(QStringLiteral("国"));
    defaults().setDouble(settingskey::trimmingWidth, 20 * character);
    // A bare caret at the start of the quote is enough to have the paragraph wrapped, and the
    // selection left afterwards covers the new lines.
    select(document, {Range{rangeOf(document, quote).location, 0}});
    choose(document, tags::trimLines);
    const Range wrapped = selectionOf(document).first();
    const QStringList lines =
        textOf(document).mid(wrapped.location, wrapped.length).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("> "))) << qPrintable(line);
        // Two units for the prefix and 21 for the text, one more than the width of twenty
        // characters.
        EXPECT_LE(line.size(), 2 + 21) << qPrintable(line);
        // Index 2 is the first character behind the prefix. The size is tested first, so at() is
        // not reached on a line that holds the prefix alone.
        EXPECT_FALSE(line.size() > 2 && QStringLiteral("、。").contains(line.at(2)))
            << "a line may not begin with " << qPrintable(line.mid(2, 1));
    }

    answerSheets<Vx5SortSheet>([](Vx5SortSheet *sheet) {
        sheet->findChild<QCheckBox *>(QStringLiteral("chkBoxYomiOrder"))->setChecked(true);
        sheet->sortClicked();
    });
    select(document, {rangeOf(document, QStringLiteral("ばば\nはは\nはば\n"))});
    choose(document, tags::sort);
    EXPECT_TRUE(textOf(document).contains(QStringLiteral("\nはは\nはば\nばば\n")));

    answerSheets<Vx5EncodingCompatibilityPanel>([](Vx5EncodingCompatibilityPanel *panel) {
        panel->encodingPopupMenu()->selectWithNSStringEncoding(encodings::ShiftJIS);
        // Marking without replacing adds an entry to the mark list and leaves the text alone; the
        // last check of the test still finds the emoji.
        panel->checkBoxMarkIt()->setChecked(true);
        panel->checkBoxReplace()->setChecked(false);
        panel->continueClicked();
    });
    // The selection limits the check to the emoji. It takes two UTF-16 units but is counted as one
    // character.
    select(document, {rangeOf(document, QStringLiteral("\U0001F600"))});
    choose(document, menutag::file::checkEncodingCompatibility);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Total 1 incompatible characters were found."));
    EXPECT_EQ(markListEntries().size(), 1);

    // Undoes the garbling in reverse: written as Latin-1 the six characters give the original
    // bytes, and read as Shift_JIS these give 日本語. Each choice is followed by its change handler
    // before the fix is asked for.
    answerSheets<Vx5FixGrabledSheet>([](Vx5FixGrabledSheet *sheet) {
        sheet->findChild<EncodingPopUpButton *>(QStringLiteral("popWrongEncoding"))
            ->selectWithNSStringEncoding(encodings::ISOLatin1);
        sheet->wrongEncodingChanged();
        sheet->findChild<EncodingPopUpButton *>(QStringLiteral("popEncoding"))
            ->selectWithNSStringEncoding(encodings::ShiftJIS);
        sheet->encodingChanged();
        sheet->fixButtonClicked();
    });
    select(document, {rangeOf(document, garbled)});
    choose(document, menutag::file::fixGarbledText);
    EXPECT_TRUE(textOf(document).contains(QStringLiteral("\n日本語\n")));

    defaults().setInteger(settingskey::dateStampType, 12);
    // The caret goes behind the final line feed, so the date stands on a line of its own after the
    // emoji.
    select(document, {Range{textOf(document).size(), 0}});
    choose(document, menutag::format::insertDate);
    EXPECT_TRUE(textOf(document).endsWith(QStringLiteral("\U0001F600\n2009-03-05")));
}

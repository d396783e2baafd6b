// "Apply Font to All": the whole sample takes the chosen font at its first character's size;
// an empty sample and a font no one has installed leave the sample as it is.
#include "FontscoutFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

class ApplyFontToAll : public FontscoutFixture
{
protected:
    // The sample as "Big small": the first word at 30 points, the rest at 9, in the default font.
    void fillSample()
    {
        QTextEdit *sample = window().sample();
        sample->clear();
        QTextCursor cursor(sample->document());
        QTextCharFormat big;
        big.setFontPointSize(30);
        big.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("Big"), big);
        QTextCharFormat small;
        small.setFontPointSize(9);
        small.setFontItalic(true);
        cursor.insertText(QStringLiteral(" small"), small);
    }
    QFont fontAt(int index)
    {
        return sampleFormatAt(index).font().resolve(window().sample()->document()->defaultFont());
    }
};

TEST_F(ApplyFontToAll, TheWholeSampleTakesTheFontAtTheFirstCharactersSize)
{
    FontscoutWindow &shown = window();
    fillSample();
    const QStringList families = twoOtherFamilies(fontAt(0).family());
    ASSERT_FALSE(families.isEmpty());
    ASSERT_TRUE(chooseFont(families[0]));
    click(shown.applyButton());
    const int length = shown.sample()->toPlainText().size();
    ASSERT_EQ(length, 9);
    for (int i = 0; i < length; ++i) {
        const QFont font = fontAt(i);
        EXPECT_EQ(font.family(), families[0]) << i;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 30) << i;
        EXPECT_FALSE(font.italic()) << i;
        EXPECT_EQ(font.weight(), QFont::Normal) << i;
    }
    EXPECT_EQ(shown.sample()->toPlainText(), QStringLiteral("Big small"));
}

TEST_F(ApplyFontToAll, AnEmptySampleIsLeftAlone)
{
    FontscoutWindow &shown = window();
    shown.sample()->clear();
    const QStringList families = twoOtherFamilies(QString());
    ASSERT_TRUE(chooseFont(families[0]));
    click(shown.applyButton());
    EXPECT_TRUE(shown.sample()->document()->isEmpty());
    EXPECT_FALSE(shown.sample()->document()->isUndoAvailable());
    EXPECT_TRUE(shown.report()->text().isEmpty());
}

TEST_F(ApplyFontToAll, AFontNoOneHasInstalledKeepsTheSamplesFont)
{
    FontscoutWindow &shown = window();
    fillSample();
    const QFont before = fontAt(0);
    const QFont restBefore = fontAt(5);
    shown.setFontName(QStringLiteral("Quite Unheard Of Sans")); // as a copy from elsewhere names it
    click(shown.applyButton());
    EXPECT_EQ(fontAt(0), before);
    EXPECT_EQ(fontAt(5), restBefore);
    EXPECT_TRUE(shown.report()->text().isEmpty()) << shown.report()->text().toStdString();
}

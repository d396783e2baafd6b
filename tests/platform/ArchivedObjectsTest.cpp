/*
 * Archives colours and paragraph text to bytes and expects equal values back. Colours named by
 * their system role are resolved against a palette only when unarchived, and each decoder must
 * return nothing for bytes that belong to the other kind.
 */
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ArchivedColorTest, FixedColoursRoundTrip)
{
    const QColor colors[] = {QColor::fromCmykF(1, 1, 1, 1, 1), QColor::fromRgbF(1, 1, 0),
                             QColor(10, 20, 30, 40)};
    for (const QColor &color : colors) {
        const auto back = ArchivedColor::unarchive(ArchivedColor::archive(color));
        ASSERT_TRUE(back);
        // Comparing 8 bits per channel allows for rounding in the stored fractions. The next check
        // only tells CMYK from everything else.
        EXPECT_EQ(back->rgba(), color.rgba());
        EXPECT_EQ(back->spec() == QColor::Cmyk, color.spec() == QColor::Cmyk);
    }
    const auto gray = ArchivedColor::unarchive(ArchivedColor::archiveGray(0.5));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->redF(), gray->blueF());
}

TEST(ArchivedColorTest, SystemColoursFollowThePalette)
{
    // Each role gets a different colour, so a mix-up between roles cannot pass.
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::darkBlue);
    palette.setColor(QPalette::Text, Qt::yellow);
    palette.setColor(QPalette::Highlight, Qt::magenta);
    EXPECT_EQ(
        ArchivedColor::unarchive(ArchivedColor::archive(SystemColor::TextBackground), palette),
        QColor(Qt::darkBlue));
    EXPECT_EQ(ArchivedColor::unarchive(ArchivedColor::archive(SystemColor::Text), palette),
              QColor(Qt::yellow));
    EXPECT_EQ(ArchivedColor::unarchive(ArchivedColor::archive(SystemColor::SelectedTextBackground),
                                       palette),
              QColor(Qt::magenta));
}

TEST(ArchivedColorTest, OtherDataIsNoColour)
{
    EXPECT_FALSE(ArchivedColor::unarchive(QByteArray("#ff0000")));
    // This is a well-formed archive of another class, unlike the plain text above, so it is the
    // content that must be refused.
    EXPECT_FALSE(ArchivedColor::unarchive(ArchivedParagraphText::archive({})));
}

TEST(ArchivedParagraphTextTest, RoundTrip)
{
    const ParagraphText text{
        "- %page / %total -",
        TextAlignment::Center,
        WritingDirection::RightToLeft,
        {TabStop{28.0, TextAlignment::Left}, TabStop{56.5, TextAlignment::Right}}};
    EXPECT_EQ(ArchivedParagraphText::unarchive(ArchivedParagraphText::archive(text)), text);
    EXPECT_FALSE(ArchivedParagraphText::unarchive(ArchivedColor::archiveGray(0)));
}

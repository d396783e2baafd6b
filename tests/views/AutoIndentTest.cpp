#include "views/AutoIndent.h"

#include <gtest/gtest.h>

using views::AutoIndent;

TEST(AutoIndent, IndentationCopiedFromTheLineStart)
{
    const QString ideographic(QChar(0x3000));
    struct Row
    {
        QString text;
        qsizetype location;
        QString indentation;
    };
    const Row rows[] = {
        {"\t  abc", 6, "\t  "},
        {"\t  abc", 1, "\t"}, // caret right after the tab
        {"x\n    y", 7, "    "},
        {"x\n    y", 1, ""},
        {ideographic + ideographic + "jp", 4, ideographic + ideographic},
        {" \t" + ideographic + "a\n", 5, ""}, // a new empty line has no indentation
        {"    ", 4, "    "},                  // a blank line keeps its blanks
        {"", 0, ""},
        {"  ab", 99, "  "}, // out of range is clamped
    };
    for (const Row &row : rows)
        EXPECT_EQ(AutoIndent::indentationAt(row.text, row.location), row.indentation)
            << row.text.toStdString() << " @" << row.location;
}

TEST(AutoIndent, SpacesForATab)
{
    EXPECT_EQ(AutoIndent::spacesForTab(28.0, 7.0), 4);
    EXPECT_EQ(AutoIndent::spacesForTab(24.0, 7.0), 3);
    EXPECT_EQ(AutoIndent::spacesForTab(1.0, 7.0), 1);
    EXPECT_EQ(AutoIndent::spacesForTab(28.0, 0.0), 1);
}

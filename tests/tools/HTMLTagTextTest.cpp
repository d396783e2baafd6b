// The text dropped files and addresses become in HTML and CSS source: which files are
// pictures, films and style sheets, the relative link, and the escaping of what goes into tags.
#include "tools/HTMLTagText.h"
#include "support/RowNames.h"
#include "tools/Vx5HTMLBrowserList.h"

#include <gtest/gtest.h>

using HTMLTagText::FileKind;

namespace {

// `name` serves twice, as the extension under test and as the name of the test.
struct HTMLKindRow
{
    const char *name;
    FileKind kind;
};

class HTMLFileExtensions : public ::testing::TestWithParam<HTMLKindRow>
{
};

TEST_P(HTMLFileExtensions, BelongToTheirGroupOnlyInTheListedSpellings)
{
    EXPECT_EQ(HTMLTagText::kindOfExtension(QString::fromLatin1(GetParam().name)), GetParam().kind);
}

// Lower case and upper case spellings are listed, mixed case ones are not: "JPG" is a picture but
// "Jpg" is not. The test names keep their case, so such pairs stay distinct, as GoogleTest
// requires.
const HTMLKindRow htmlKindRows[] = {
    {"png", FileKind::Image}, {"JPG", FileKind::Image},      {"jpeg", FileKind::Image},
    {"Jpg", FileKind::Other}, {"mov", FileKind::Movie},      {"MPG4", FileKind::Movie},
    {"swf", FileKind::Flash}, {"CSS", FileKind::StyleSheet}, {"Css", FileKind::Other},
    {"ico", FileKind::Icon},  {"js", FileKind::Script},      {"html", FileKind::Other},
};
INSTANTIATE_TEST_SUITE_P(Rows, HTMLFileExtensions, ::testing::ValuesIn(htmlKindRows),
                         vxtest::RowNameField());

TEST(HTMLTagText, LinksAreRelativeToTheDocumentsFolderAndEscaped)
{
    // The second argument is a folder, so the link climbs once from /a/b/d to /a/b and goes down
    // into c.
    EXPECT_EQ(HTMLTagText::relativeLink("/a/b/c/x.html", "/a/b/d"), "../c/x.html");
    EXPECT_EQ(HTMLTagText::relativeLink("/site/img/my logo.png", "/site"), "img/my%20logo.png");
    // Letters outside ASCII are written as their UTF-8 bytes, three for each of these two.
    EXPECT_EQ(HTMLTagText::relativeLink("/site/日本.png", "/site"), "%E6%97%A5%E6%9C%AC.png");
    EXPECT_EQ(HTMLTagText::relativeLink("/site/a\"b<c>.png", "/site"), "a%22b%3Cc%3E.png");
    // Without a folder there is nothing to be relative to, and the link becomes a full file
    // address.
    EXPECT_EQ(HTMLTagText::relativeLink("/tmp/x y.png", QString()), "file:///tmp/x%20y.png");
}

TEST(HTMLTagText, TagsCloseAsTheDocumentsKindWantsAndEscapeWhatTheyHold)
{
    // The alternative text is the file's name without its folder. The last argument chooses the
    // ending, ">" or " />".
    EXPECT_EQ(HTMLTagText::imageTag("img/logo.png", QSize(120, 40), false),
              "<img src=\"img/logo.png\" width=\"120\" height=\"40\" alt=\"logo.png\">");
    EXPECT_EQ(HTMLTagText::imageTag("img/logo.png", QSize(120, 40), true),
              "<img src=\"img/logo.png\" width=\"120\" height=\"40\" alt=\"logo.png\" />");
    EXPECT_EQ(HTMLTagText::headLink("s.css", FileKind::StyleSheet, false),
              "<link rel=\"stylesheet\" href=\"s.css\" type=\"text/css\">\n");
    EXPECT_EQ(HTMLTagText::headLink("f.ico", FileKind::Icon, true),
              "<link rel=\"shortcut icon\" href=\"f.ico\" type=\"image/x-icon\" />\n");
    // A kind that has no link relation still gives a tag, with question marks in place of the
    // relation.
    EXPECT_EQ(HTMLTagText::headLink("a.txt", FileKind::Other, false),
              "<link rel=\"?????\" href=\"a.txt\" type=\"text/html\">\n");
    EXPECT_EQ(HTMLTagText::cssText("main.css", FileKind::StyleSheet),
              "@import url(\"main.css\");\n");
    // Inside a CSS string the quote and the backslash each get a backslash before them, unlike the
    // percent signs of a link.
    EXPECT_EQ(HTMLTagText::cssText("a\"b\\c.png", FileKind::Image), "url(\"a\\\"b\\\\c.png\")");
    EXPECT_EQ(HTMLTagText::scriptTag("app.js"),
              "<script src=\"app.js\" type=\"text/javascript\"></script>\n");
    // The address is escaped for its attribute, "&" and quotes alike, but the text goes in as it
    // is, so markup inside it still works.
    EXPECT_EQ(HTMLTagText::anchor("http://x/?a=1&b=\"2\"", "<b>word</b>"),
              "<a href=\"http://x/?a=1&amp;b=&quot;2&quot;\"><b>word</b></a>");
    EXPECT_EQ(HTMLTagText::anchor("a.txt", QString()), "<a href=\"a.txt\"></a>");
}

TEST(HTMLTagText, FilmsGetTheirSizeAndTheControllersHeightOrAComment)
{
    const QString movie = HTMLTagText::movieTag("m.mp4", QSize(320, 240));
    EXPECT_TRUE(movie.startsWith("<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" "
                                 "width=\"320\" height=\"240\""));
    // The embed is 20 higher than the film, 240 + 20 = 260, to make room for the controller, while
    // the object tag above keeps 240.
    EXPECT_TRUE(
        movie.contains("<param name=\"src\" value=\"m.mp4\">\n<embed src=\"m.mp4\" "
                       "width=\"320\" height=\"260\" autoplay=\"true\" controller=\"yes\""));
    EXPECT_TRUE(movie.endsWith(">\n</embed>\n</object>"));
    // A film whose size is unknown gives a comment in place of a tag with made-up numbers.
    EXPECT_EQ(HTMLTagText::movieTag("m.mov", std::nullopt), "<!-- Broken QuickTime Movie -->");
    const QString flash = HTMLTagText::flashTag("f.swf", QSize(550, 400));
    // Flash has no controller to allow for, so both tags carry the same height.
    EXPECT_TRUE(flash.contains(" width=\"550\" height=\"400\">\n<param name=\"movie\" "
                               "value=\"f.swf\">\n<embed src=\"f.swf\" width=\"550\" "
                               "height=\"400\" loop=\"false\" quality=\"high\""));
    EXPECT_EQ(HTMLTagText::flashTag("f.swf", std::nullopt), "<!-- Broken Flash Movie -->");
}

TEST(HTMLBrowserList, PreviewFilesHaveANameOfTheirOwnBesideTheDocument)
{
    EXPECT_EQ(Vx5HTMLBrowserList::previewFilePathFor("/no/such/site/index.html"),
              "/no/such/site/index~preview.html");
    // Without an extension the mark goes at the end of the name.
    EXPECT_EQ(Vx5HTMLBrowserList::previewFilePathFor("/no/such/README"), "/no/such/README~preview");
    // The mark goes before the last dot, so "a.b" stays together.
    EXPECT_EQ(Vx5HTMLBrowserList::previewFilePathFor("/no/such/a.b.html"),
              "/no/such/a.b~preview.html");
}

TEST(HTMLBrowserList, RowsRoundTripAndMalformedRowsAreLeftOut)
{
    // The second row has an empty text and a zero, so the round trip also covers values that could
    // be mistaken for missing ones.
    const QVector<Vx5HTMLBrowserRow> rows = {{"A", "V", "/usr/bin/a", 0x180000},
                                             {"B", "", "/b.desktop", 0}};
    EXPECT_EQ(Vx5HTMLBrowserList::rowsFromVariant(Vx5HTMLBrowserList::variantFromRows(rows)), rows);
    QVariantList stored = Vx5HTMLBrowserList::variantFromRows(rows);
    // The inner list is wrapped in a QVariant so that it is appended as one row; a bare list would
    // add its two texts separately. With two fields instead of four it is dropped, and the good
    // rows before it stay.
    stored.append(QVariant(QVariantList{"broken", "x"}));
    EXPECT_EQ(Vx5HTMLBrowserList::rowsFromVariant(stored), rows);
}

} // namespace

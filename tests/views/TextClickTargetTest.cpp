// What a Ctrl+click on a line points at, and how a multiple selection's text is cut back into
// its pieces: tables of lines and clicks, no widget.
#include "views/TextClickTarget.h"
#include "views/MultipleSelectionPasteboard.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using platform::Range;
using Kind = TextClickTarget::Kind;

namespace {
// One line, a click in it and the expected result. Click and selection count from the start of the
// line, and the test moves them to where the line lies in the text.
struct ClickRow
{
    QString line;
    qsizetype click; // within the line
    // Switches the search for url(...) on: the same CSS line gives CssUrl with it and None without
    // it.
    bool css;
    Kind kind;
    QString target;
    Range selection; // within the line
    // A place in the target, not in the clicked text, so it is compared without adding the line
    // start. It counts from 0 while loc counts from 1: loc:11,len:3 becomes {10, 3}.
    Range found;
};
} // namespace

TEST(TextClickTarget, FindsWhatTheClickedLinePointsAt)
{
    // A saved result selects the whole line wherever the click falls: 14 characters of path, one
    // separator and 14 in braces make 29. The path may contain spaces itself. An address selects
    // only its own characters and must be hit by the click: a click beside it gives NothingHere,
    // while a line with no address at all gives None. Quotes in url('...') are left out of the
    // selection, which therefore starts at 21 and not at 20.
    const ClickRow rows[] = {
        {"/tmp/notes.txt {loc:11,len:3}",
         2,
         false,
         Kind::SavedResultPath,
         "/tmp/notes.txt",
         {0, 29},
         {10, 3}},
        {"/tmp/notes.txt\t{loc:11,len:3}",
         20,
         false,
         Kind::SavedResultPath,
         "/tmp/notes.txt",
         {0, 29},
         {10, 3}},
        {"/tmp/a b.txt {loc:1,len:0}",
         0,
         false,
         Kind::SavedResultPath,
         "/tmp/a b.txt",
         {0, 26},
         {0, 0}},
        {"http://example.org/a.txt {loc:2,len:5}",
         3,
         false,
         Kind::SavedResultUrl,
         "http://example.org/a.txt",
         {0, 38},
         {1, 5}},
        {"see http://example.org/x here",
         8,
         false,
         Kind::Address,
         "http://example.org/x",
         {4, 20},
         {}},
        {"see http://example.org/x here", 1, false, Kind::NothingHere, "", {}, {}},
        {"plain words only", 3, false, Kind::None, "", {}, {}},
        {"mail user@example.org now", 10, false, Kind::Address, "user@example.org", {5, 16}, {}},
        {"b { background: url(images/a.png) }",
         22,
         true,
         Kind::CssUrl,
         "images/a.png",
         {20, 12},
         {}},
        {"b { background: url('http://e.org/a.png') }",
         25,
         true,
         Kind::Address,
         "http://e.org/a.png",
         {21, 18},
         {}},
        {"b { background: url(images/a.png) }", 22, false, Kind::None, "", {}, {}},
    };
    for (const ClickRow &row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        // A start other than 0 exposes a result that forgets to add it: the address at {4, 20} in
        // its line must come back as {104, 20}.
        const qsizetype lineStart = 100;
        const TextClickTarget target =
            TextClickTarget::find(row.line, lineStart, lineStart + row.click, row.css);
        EXPECT_EQ(target.kind, row.kind);
        // These kinds carry no target, so the remaining fields are not compared.
        if (row.kind == Kind::None || row.kind == Kind::NothingHere)
            continue;
        EXPECT_EQ(target.target, row.target);
        EXPECT_EQ(target.selection,
                  (Range{lineStart + row.selection.location, row.selection.length}));
        EXPECT_EQ(target.found, row.found);
    }
}

TEST(TextClickTarget, MailAddressesWithoutSchemeOpenAsMailto)
{
    EXPECT_EQ(TextClickTarget::escapedAddress(u"user@example.org"), "mailto:user@example.org");
    // An address that already has the scheme does not get a second one.
    EXPECT_EQ(TextClickTarget::escapedAddress(u"mailto:user@example.org"),
              "mailto:user@example.org");
    // Each of the two characters becomes its three UTF-8 bytes in percent form, while the colon
    // and the slashes stay as they are.
    EXPECT_EQ(TextClickTarget::escapedAddress(u"http://example.org/日本"),
              "http://example.org/%E6%97%A5%E6%9C%AC");
}

TEST(TextClickTarget, OnlyATextThatIsOneAddressAsAWholeCounts)
{
    EXPECT_TRUE(TextClickTarget::isWholeAddress(u"https://example.org/path?q=1"));
    EXPECT_TRUE(TextClickTarget::isWholeAddress(u"user@example.org"));
    // find() would point at the address inside such a line, but here one word before or after it
    // is enough to refuse the text.
    EXPECT_FALSE(TextClickTarget::isWholeAddress(u"see https://example.org"));
    EXPECT_FALSE(TextClickTarget::isWholeAddress(u"https://example.org now"));
    EXPECT_FALSE(TextClickTarget::isWholeAddress(u""));
}

TEST(MultipleSelectionPasteboard, CutsTheTextByLineCounts)
{
    struct Row
    {
        QString text;
        QVector<qsizetype> counts;
        QStringList pieces;
    };
    // Each count is the number of lines the next piece takes, and the LF between two pieces is
    // dropped. With {1, 2, 1} the lines are a, an empty one, b and c: the first piece takes a, the
    // second the empty line and b, the third c. When the counts run out, the last piece takes the
    // rest of the text; when the text runs out, the counts left over give no piece.
    const Row rows[] = {
        {"a\n\nb\nc", {1, 2, 1}, {"a", "\nb", "c"}}, // piece 2 starts with its own LF
        {"one\ntwo\nthree", {1, 1, 1}, {"one", "two", "three"}},
        {"one\ntwo\nthree\nfour", {1, 1}, {"one", "two\nthree\nfour"}}, // counts run out
        {"one\ntwo", {1, 1, 1}, {"one", "two"}},                        // text runs out
        {"\n\n", {1, 1, 1}, {"", "", ""}},
        {"x", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(MultipleSelectionPasteboard::piecesOfText(row.text, row.counts), row.pieces);
    }
}

TEST(MultipleSelectionPasteboard, CountsTravelBesideThePiecesAndBadCountsAreRefused)
{
    QMimeData data;
    MultipleSelectionPasteboard::writePieces(&data, {"a", "\nb", "c"});
    // Pieces are joined by one LF, so the plain text alone cannot show that the second piece
    // begins with an LF of its own. The counts written beside it, 1,2,1, make the cut possible
    // again.
    EXPECT_EQ(data.text(), "a\n\nb\nc");
    EXPECT_EQ(data.data(MultipleSelectionPasteboard::mimeType), "1,2,1");
    EXPECT_EQ(MultipleSelectionPasteboard::pieces(&data, false), (QStringList{"a", "\nb", "c"}));
    // A list is refused as a whole as soon as one entry is missing, zero, negative or not a
    // number; the valid entries beside it are not used.
    for (const QByteArray &bad : {QByteArray("1,,2"), QByteArray("0"), QByteArray("-1,2"),
                                  QByteArray("x"), QByteArray("")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(MultipleSelectionPasteboard::decodeLineCounts(bad).has_value());
    }
}

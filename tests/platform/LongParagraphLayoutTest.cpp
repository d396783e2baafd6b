// A paragraph of tens of thousands of characters (minified code, base64, Japanese without a
// break, words), wrapped: its first screen is laid out without the rest, its lines break where
// one layout of the whole paragraph breaks them, points and characters map both ways far down
// it, and typing at its end or in its middle leaves the lines a fresh layout of the new text has.
#include "platform/text/LayoutManager.h"

#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Text storage whose break rules a test can set directly. The rules are a plain field that tells
// nobody of a change, so they have to be in place before a layout reads them.
class RuledStorage : public TextStorage
{
public:
    using TextStorage::TextStorage;
    LineBreakRules rules;
    LineBreakRules lineBreakRules() const override { return rules; }
};

// Shared by the fixture and the plain QTextLayout, whose line breaks can agree only if both
// measure with the same font. The size is in pixels, so it does not vary with the screen's
// resolution.
QFont longParagraphFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(14);
    return font;
}

// Wraps a text at a fixed width in a container 1e7 high, enough that the height does not end the
// layout. Font, container and rules are set first and the storage gets the layout last, so that
// the first layout already sees them all.
struct LongParagraphFixture
{
    LongParagraphFixture(const QString &text, LineBreakMode mode)
        : storage(text), container(QSizeF(300, 1e7))
    {
        // Otherwise lines laid out in the background could count in numberOfLaidLines and blur how
        // much a query alone lays out.
        layout.setBackgroundLayoutEnabled(false);
        layout.setFont(longParagraphFont());
        layout.setTextContainer(&container);
        storage.rules.mode = mode;
        storage.rules.hanging = CharacterSet(QStringLiteral("。、"));
        storage.rules.mayNotBeginLine = CharacterSet(QStringLiteral("。、」"));
        storage.addLayoutManager(&layout);
    }
    // Members are destroyed in reverse order, so the layout goes first, while the storage and the
    // container it is connected to still exist.
    RuledStorage storage;
    TextContainer container;
    LayoutManager layout;
};

std::vector<qsizetype> lineStarts(LayoutManager &layout)
{
    std::vector<qsizetype> starts;
    layout.enumerateLineFragments(Range{0, layout.numberOfGlyphs()}, [&](const LineFragment &f) {
        starts.push_back(f.characterRange.location);
        return true;
    });
    return starts;
}

struct LongCase
{
    const char *name;
    QString line;
    LineBreakMode mode;
};

// Appends whole pieces until the length is reached, then cuts the surplus, so the result has
// exactly `length` units. The piece must not be empty, or the loop would not end.
QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

// Also the index of the line feed in the tests that append a second line, which puts the first
// character of "last" at 30001.
constexpr qsizetype longLength = 30000;

std::vector<LongCase> longCases()
{
    const QString json = QStringLiteral("{\"id\":12,\"name\":\"item12\",\"tags\":[\"a\",\"b\"]},");
    const QString base64 =
        QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm8+/");
    const QString japanese =
        QStringLiteral("吾輩は猫である。名前はまだ無い。「どこで生れたか」とんと見当がつかぬ、");
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    return {
        {"JsonWordWrap", repeated(json, longLength), LineBreakMode::WordWrap},
        {"Base64WordWrap", repeated(base64, longLength), LineBreakMode::WordWrap},
        {"NestedMarkupWordWrap", repeated(QStringLiteral("<div>"), longLength),
         LineBreakMode::WordWrap},
        {"WordsWordWrap", repeated(words, longLength), LineBreakMode::WordWrap},
        {"JapaneseRules", repeated(japanese, longLength), LineBreakMode::JapaneseRules},
        {"Base64JapaneseRules", repeated(base64, longLength), LineBreakMode::JapaneseRules},
        {"JapaneseAnyCharacter", repeated(japanese, longLength), LineBreakMode::AnyCharacter},
    };
}

class LongParagraph : public testing::TestWithParam<LongCase>
{
};

TEST_P(LongParagraph, ShowsItsFirstScreenWithoutLayingOutTheRest)
{
    LongParagraphFixture f(GetParam().line + QStringLiteral("\nlast"), GetParam().mode);
    const Range shown = f.layout.glyphRangeForBoundingRect(QRectF(0, 0, 300, 400));
    EXPECT_EQ(shown.location, 0);
    EXPECT_GT(shown.length, 0);
    EXPECT_LT(shown.end(), longLength / 4);
    // Has to come before the caret queries below, which cause the lines further down to be laid
    // out too.
    EXPECT_LT(f.layout.numberOfLaidLines(), 200);
    // What lies further down is laid out once it is asked for.
    const QRectF caret = f.layout.insertionPointRectForCharacterIndex(longLength - 10);
    EXPECT_EQ(f.layout.characterIndexForPoint(caret.center()), longLength - 10);
    const QRectF next = f.layout.insertionPointRectForCharacterIndex(longLength + 1);
    EXPECT_GT(next.top(), caret.top());
}

TEST_P(LongParagraph, BreaksLinesWhereOneLayoutOfTheWholeParagraphDoes)
{
    if (GetParam().mode != LineBreakMode::WordWrap)
        GTEST_SKIP() << "the rules' breaks are checked against a fresh layout after edits";
    LongParagraphFixture f(GetParam().line, GetParam().mode);
    QTextLayout whole(GetParam().line, longParagraphFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whole.setTextOption(option);
    whole.setCacheEnabled(true);
    std::vector<qsizetype> expected;
    whole.beginLayout();
    for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
        // The width must be set before the next createLine call, which starts where this line
        // ends.
        line.setLineWidth(f.container.wrapWidth());
        expected.push_back(line.textStart());
    }
    whole.endLayout();
    EXPECT_EQ(lineStarts(f.layout), expected);
}

TEST_P(LongParagraph, TypingKeepsTheLinesAFreshLayoutOfTheNewTextHas)
{
    const QString text = GetParam().line + QStringLiteral("\nlast");
    LongParagraphFixture f(text, GetParam().mode);
    f.layout.ensureLayoutForCharacterRange(Range{0, f.layout.numberOfGlyphs()});
    // At the end of the long line, then in its middle, then a deletion near its start.
    f.storage.replaceCharacters(Range{longLength, 0}, QStringLiteral("x"));
    // Each edit lies before the previous one in the text, so the earlier edits do not shift its
    // index.
    f.storage.replaceCharacters(Range{longLength / 2, 0}, QStringLiteral("yz"));
    f.storage.replaceCharacters(Range{2500, 3}, QString());
    LongParagraphFixture fresh(f.storage.string(), GetParam().mode);
    EXPECT_EQ(lineStarts(f.layout), lineStarts(fresh.layout));
    // One unit added, two added and three removed leave the line feed at 30000 again, so this is
    // the caret at the end of the long line.
    const QRectF far = f.layout.insertionPointRectForCharacterIndex(longLength);
    EXPECT_EQ(far, fresh.layout.insertionPointRectForCharacterIndex(longLength));
}

INSTANTIATE_TEST_SUITE_P(Lines, LongParagraph, testing::ValuesIn(longCases()),
                         [](const testing::TestParamInfo<LongCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

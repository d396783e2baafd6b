/*
 * Exercises the text storage by itself: converting line endings and tildes, nesting edits,
 * clamping ranges that run past the text, choosing line-breaking rules and carrying out scripted
 * edits. The tests build a storage on temporary defaults, act on its text and read the result
 * back. Where a call must complain, a MessageLog gathers the messages and the whole list is
 * compared, so an extra message fails the test as surely as a lacking one. The last tests attach a
 * layout manager, and then a view with an undo manager, to follow a change out of the storage into
 * layout and undo.
 */
#include "document/Vx5TextStorage.h"

#include "ViewsTestSupport.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextViewBase.h"
#include "support/RowNames.h"
#include "views/Vx5TextStorageOwner.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::Range;
using vxviews::MessageLog;
using vxviews::TemporaryDefaults;

namespace {

TEST(Vx5TextStorage, ConvertsCRLFAndCRToLF)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("a\r\nb\rc"));
    // The CRLF pair must become one LF, not two, so the text shrinks from six units to five while
    // the range still gives the old length.
    storage.convertCRLFInRange(Range{0, storage.length()});
    EXPECT_EQ(storage.string(), QStringLiteral("a\nb\nc"));
}

TEST(Vx5TextStorage, ConversionStopsAtTheRangeAndTheTextEnd)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("x\r\ny\rz\r"));
    // Index 3 is the y, just past the CRLF, which therefore stays. The lone CRs at 4 and 6 are
    // converted, and a length of 100 on a text of seven units simply ends with the text.
    storage.convertCRLFInRange(Range{3, 100});
    EXPECT_EQ(storage.string(), QStringLiteral("x\r\ny\nz\n"));
}

TEST(Vx5TextStorage, FullWidthTildeBecomesWaveDashInTheRangeOnly)
{
    TemporaryDefaults settings({{QStringLiteral("Vx5_ConvertFullWidthTidle"), true}});
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("\uFF5E\uFF5E\uFF5E"));
    // The call that converts line endings also turns U+FF5E into U+301C when the default above is
    // on. The range covers only the middle of three equal characters, so both neighbours prove its
    // bounds.
    storage.convertCRLFInRange(Range{1, 1});
    EXPECT_EQ(storage.string(), QStringLiteral("\uFF5E\u301C\uFF5E"));
}

TEST(Vx5TextStorage, NormalisingInsertionJoinsACRBeforeIt)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("a\r"));
    // The CR already stored and the LF at the start of the insertion form one CRLF across the
    // insertion point. Normalising the inserted string alone would give "a\n\nb\nc", with an empty
    // line too many.
    storage.replaceCharactersNormalizingLineEndings(Range{2, 0}, QStringLiteral("\nb\r\nc"));
    EXPECT_EQ(storage.string(), QStringLiteral("a\nb\nc"));
}

TEST(Vx5TextStorage, TooManyEndEditingIsLoggedAndProcessedOnce)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    QSignalSpy did(&storage, &platform::TextStorage::didProcessEditing);
    MessageLog log;
    storage.beginEditing();
    storage.beginEditing();
    storage.replaceCharacters(Range{0, 0}, QStringLiteral("x"));
    storage.endEditing();
    storage.endEditing();
    // The depth has gone 1, 2, 1, 0 by now. This surplus call must leave it at 0, not -1, and must
    // not process the edit a second time.
    storage.endEditing();
    EXPECT_EQ(did.size(), 1);
    EXPECT_EQ(storage.editingDepth(), 0);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("too many endEditing")});
}

// One replacement in "abcdef" whose range goes past the end, with the text it must leave. The name
// labels the row in failure output.
struct ClampCase
{
    const char *name;
    Range range;
    const char *expectedText;
};

class Vx5TextStorageClamps : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(Vx5TextStorageClamps, ReplacementIsClampedAndLogged)
{
    const ClampCase &c = GetParam();
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("abcdef"));
    // Created after setString, so the list holds only what the replacement logs.
    MessageLog log;
    storage.replaceCharacters(c.range, QStringLiteral("X"));
    EXPECT_EQ(storage.string(), QString::fromUtf8(c.expectedText)) << c.name;
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("[Vx5TextStorage replaceCharactersInRange:withString:] "
                                         "range exceeeds text length!!")});
}

// In a text of six, {4, 10} is cut to {4, 2} and X replaces "ef". Locations 6 and 60 both become 5
// with nothing left to replace, so X goes in before the f and no character is lost.
const ClampCase clampCases[] = {
    {"a location inside keeps it and is cut at the end", Range{4, 10}, "abcdX"},
    {"a location at the end becomes the last character", Range{6, 1}, "abcdeXf"},
    {"a location past the end becomes the last character", Range{60, 3}, "abcdeXf"},
};

INSTANTIATE_TEST_SUITE_P(Table, Vx5TextStorageClamps, ::testing::ValuesIn(clampCases),
                         vxtest::RowNameField());

TEST(Vx5TextStorage, AttributeRequestsPastTheEndAreClampedAndLogged)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("abc"));
    MessageLog log;
    // The range is cut to {1, 2}. The lookup at 10 then falls back to index 2, the last character,
    // which lies inside that range and so has the value 1.
    storage.setAttributes(Range{1, 9}, {{QStringLiteral("k"), 1}});
    EXPECT_EQ(storage.attributeAt(QStringLiteral("k"), 10).toInt(), 1);
    EXPECT_EQ(log.messages(),
              (QStringList{QStringLiteral("[Vx5TextStorage setAttributes:range:] range exceeeds "
                                          "text length!!"),
                           QStringLiteral("[Vx5TextStorage attributesAt:effectiveRange:] index "
                                          "exceeeds text length!! location 10 len = 3")}));
}

TEST(Vx5TextStorage, EmptyTextClampsToItsStart)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    MessageLog log;
    // Empty text has no last character to fall back to, so the location must become 0 rather than
    // -1.
    storage.replaceCharacters(Range{5, 2}, QStringLiteral("a"));
    EXPECT_EQ(storage.string(), QStringLiteral("a"));
    EXPECT_TRUE(storage.attributesAt(7).isEmpty());
}

TEST(Vx5TextStorage, WrappingModeChoosesTheRulesFromTheDefaults)
{
    TemporaryDefaults settings({{QStringLiteral("Vx5TopKinsokuChars"), QStringLiteral("）")},
                                {QStringLiteral("Vx5BurasagariChars"), QStringLiteral("。")},
                                {QStringLiteral("Vx5EndKinsokuOption"), true}});
    Vx5TextStorage storage(*settings.defaults);
    EXPECT_EQ(storage.lineBreakRules().mode, platform::LineBreakMode::WordWrap);
    storage.setWrappingMode(1);
    const platform::LineBreakRules rules = storage.lineBreakRules();
    EXPECT_EQ(rules.mode, platform::LineBreakMode::JapaneseRules);
    EXPECT_TRUE(rules.mayNotBeginLine.contains(U'）'));
    EXPECT_TRUE(rules.hanging.contains(U'。'));
    // No default for characters barred from a line's end was given above, so this set stays empty
    // while the other two are filled.
    EXPECT_TRUE(rules.mayNotEndLine.isEmpty());
    EXPECT_TRUE(rules.pullNextOntoLine);
    storage.setWrappingMode(2);
    EXPECT_EQ(storage.lineBreakRules().mode, platform::LineBreakMode::AnyCharacter);
    // The range runs to just after the first character that does not fit.
    storage.setString(QStringLiteral("あいう。え"));
    // Any-character mode breaks before the last character of the range: え at 4 here, although 3 is
    // passed in, and う at 2 in the next call.
    EXPECT_EQ(storage.lineBreakBeforeIndex(3, Range{0, 5}), 4);
    EXPECT_EQ(storage.lineBreakBeforeIndex(2, Range{0, 3}), 2);
    storage.setWrappingMode(1);
    EXPECT_EQ(storage.lineBreakBeforeIndex(4, Range{0, 5}), 4); // the full stop hangs
    EXPECT_EQ(storage.lineBreakBeforeIndex(3, Range{0, 4}), 2); // う's cell is kept free
    // The break before う chosen in the previous call would be index 2 here, the line's own start,
    // and would leave an empty line. It moves on to 3 instead.
    EXPECT_EQ(storage.lineBreakBeforeIndex(3, Range{2, 2}), 3); // never at the range start
}

TEST(Vx5TextStorage, ChangingTheModeRelaysOutItsViews)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("text"));
    platform::LayoutManager layout;
    // With background layout off, the ensure call below is what completes the layout, and nothing
    // can quietly complete it again after the mode change.
    layout.setBackgroundLayoutEnabled(false);
    storage.addLayoutManager(&layout);
    layout.ensureLayoutUpToCharacterIndex(4);
    ASSERT_TRUE(layout.isLayoutComplete());
    storage.setWrappingMode(2);
    EXPECT_FALSE(layout.isLayoutComplete());
}

// The least owner a storage can work with: it leads the storage to the view whose undo manager
// records scripted edits. It does not own the view.
class Document : public Vx5TextStorageOwner
{
public:
    platform::TextViewBase *view = nullptr;
    platform::TextViewBase *firstTextView() const override { return view; }
    bool verticalLayoutFlag() const override { return false; }
    Range selectedRange() const override { return Range{}; }
    QColor insertPointColor() const override { return QColor(); }
};

TEST(Vx5TextStorage, AScriptedEditIsUndoneByOneUndo)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("one\ntwo\nthree"));
    platform::LayoutManager layout;
    platform::TextContainer container;
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
    platform::TextViewBase view;
    view.setLayoutManager(&layout);
    platform::UndoManager undo;
    // Both edits below happen without returning to the event loop. Grouping by event would join
    // them, and one undo would take back both.
    undo.setGroupsByEvent(false);
    view.setUndoManager(&undo);
    Document document;
    document.view = &view;
    storage.setDocument(&document);
    QSignalSpy changed(&view, &platform::TextViewBase::textChanged);

    // Paragraph indexes start at 0, so 1 is "two\n". The paragraph includes its LF, which is why
    // the replacement brings one of its own.
    storage.replaceValueAtIndex(1, QStringLiteral("paragraphs"), QStringLiteral("2\n"));
    storage.insertValue(QStringLiteral("!"), 0, QStringLiteral("characters"));
    EXPECT_EQ(storage.string(), QStringLiteral("!one\n2\nthree"));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(storage.isFromAppleScript());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(storage.string(), QStringLiteral("one\n2\nthree"));
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(storage.string(), QStringLiteral("one\ntwo\nthree"));
    // The undos ran newest first, so one redo restores the paragraph edit alone and the "!" stays
    // undone.
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(storage.string(), QStringLiteral("one\n2\nthree"));
}

} // namespace

// Save Selection from the File menu: the selected text goes to a new file in the document's
// format, with a reduced record, and the document itself stays exactly as it was.
#include "SaveRoadFixture.h"

#include "fileio/DocumentTypes.h"
#include "fileio/ResourceForkAttributes.h"
#include "names/Vx5MenuTags.h"
#include "platform/Encodings.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

using filetest::readBytes;
using platform::Range;

namespace {
using namespace platform::StringEncodings;
// "日本語" CR LF "line 2" CR LF in Shift_JIS.
const QByteArray kSelectionShiftJISBytes("\x93\xfa\x96\x7b\x8c\xea\r\nline 2\r\n", 16);
constexpr int kSelectionSaveTag = menutag::file::saveSelection;
} // namespace

// The tests share one pattern: queue the answers for panel and alerts, choose the menu item, then
// check what the panel proposed, the bytes on disk and the document's state. The answers must be
// queued before the choice, because the panel is already answered when the menu call returns.
class SaveSelection : public SaveRoadFixture
{
protected:
    // Selects the range and chooses File > Save Selection...; false when the item is disabled.
    static bool saveSelection(Vx5Document *document, Range range)
    {
        // The range counts UTF-16 units of the document's string, not bytes of its file.
        document->splitView()->firstTextView()->setSelectedRange(range);
        return chooseMenuItem(document, kSelectionSaveTag);
    }

    // What a save must leave alone in the document. The defaulted comparison covers every field,
    // so a field added here is checked by each test that compares two snapshots.
    struct DocumentState
    {
        QString name;
        QString text;
        bool edited;
        platform::StringEncoding encoding;
        LineEnding lineEndings;
        bool operator==(const DocumentState &) const = default;
    };
    static DocumentState stateOf(Vx5Document *document)
    {
        // The values follow the declaration order of the fields; name and text are both strings,
        // so swapping them would still compile.
        return {document->documentName(), document->string(), document->isDocumentEdited(),
                document->openNSEncoding(), document->openLineEndings()};
    }
};

TEST_F(SaveSelection, EmptySelectionOffersNothing)
{
    Vx5Document *document = open(QStringLiteral("notes.txt"), "alpha beta\n");
    ASSERT_TRUE(document);
    EXPECT_FALSE(saveSelection(document, Range{3, 0}));
    // The direct call goes round the disabled menu item, so the method itself must also turn down
    // a zero length without showing a panel or an alert.
    document->saveDocumentWithRange(Range{3, 0});
    EXPECT_TRUE(panels.empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SaveSelection, PlainSelectionIsWrittenAndTheDocumentStaysAsItWas)
{
    Vx5Document *document = open(QStringLiteral("notes.txt"), "alpha beta\ngamma\n");
    ASSERT_TRUE(document);
    append(document, QStringLiteral("delta"));
    // Taken after the append, so the comparison covers the added text and the edited flag as they
    // stand just before the save.
    const DocumentState before = stateOf(document);
    panelAnswers.push_back({true, path(QStringLiteral("part.txt"))});
    // Characters 6 to 15: "beta" is 6 to 9, the line feed 10 and "gamma" 11 to 15. The final line
    // feed stays out.
    ASSERT_TRUE(saveSelection(document, Range{6, 10}));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].fileName, QStringLiteral("Part of notes.txt"));
    EXPECT_EQ(panels[0].encoding, UTF8);
    EXPECT_EQ(panels[0].accessoryKind, 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(readBytes(path(QStringLiteral("part.txt"))), "beta\ngamma");
    EXPECT_EQ(stateOf(document), before);
    // The match is case-sensitive, so it looks for the chosen name "part.txt", not for the
    // proposed "Part of".
    EXPECT_EQ(document->window()->windowTitle().contains(QStringLiteral("part")), false);
}

TEST_F(SaveSelection, RecordDropsWindowAndBookmarkKeysAndCarriesTheChosenEncoding)
{
    Vx5Document *document = open(QStringLiteral("record.txt"), "one two three\n");
    ASSERT_TRUE(document);
    PanelAnswer answer{true, path(QStringLiteral("piece.txt")),
                       platform::stringEncodingFromNumber(0x94000100)};
    panelAnswers.push_back(answer);
    ASSERT_TRUE(saveSelection(document, Range{4, 3}));
    const auto record =
        ResourceForkAttributes::loadOtherAttribute(path(QStringLiteral("piece.txt")));
    ASSERT_TRUE(record);
    // The number is above the range of a signed 32-bit integer, hence the 64-bit comparison.
    EXPECT_EQ(record->encoding, qint64(0x94000100));
    EXPECT_FALSE(record->windowOrigin);
    EXPECT_FALSE(record->selectedRange);
    EXPECT_FALSE(record->scrollPosition);
    EXPECT_FALSE(record->bookmarkDrawerState);
    EXPECT_FALSE(record->drawerState);
    EXPECT_FALSE(record->rootBookMark);
    EXPECT_FALSE(record->linkMarks);
    EXPECT_TRUE(record->tabWidth); // the rest of the document's record comes along
    // Two bytes a character, low byte first, with no byte order mark. The length is given because
    // a plain C string would end at the first zero byte.
    EXPECT_EQ(readBytes(path(QStringLiteral("piece.txt"))), QByteArray("t\0w\0o\0", 6));
}

TEST_F(SaveSelection, TextTheEncodingCannotHoldAsksFirst)
{
    struct Case
    {
        int answer;
        platform::StringEncoding panelEncoding;
        QByteArray written;
    };
    // The answer is the index of the button in the alert: 0 chooses another encoding, so the panel
    // proposes UTF-8 and the emoji survives as four bytes; 1 keeps Shift_JIS and the emoji becomes
    // "?".
    const Case cases[] = {{0, UTF8, "line 2\r\nx\xF0\x9F\x98\x80"}, {1, ShiftJIS, "line 2\r\nx?"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Vx5Document *document = open(QStringLiteral("sjis.txt"), kSelectionShiftJISBytes);
        ASSERT_TRUE(document);
        ASSERT_EQ(document->openNSEncoding(), ShiftJIS);
        append(document, QString::fromUtf8("x\U0001F600"));
        const DocumentState before = stateOf(document);
        // Both rounds share the fixture's lists, so they are emptied for the counts of one below
        // to hold.
        alerts.clear();
        panels.clear();
        alertAnswers = {c.answer};
        panelAnswers.push_back({true, path(QStringLiteral("tail.txt"))});
        ASSERT_TRUE(saveSelection(document, Range{4, before.text.size() - 4}));
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(alerts[0].title.startsWith(
            QStringLiteral("Document contains some characters not supported in its original "
                           "Japanese (Windows, DOS) encoding.")));
        EXPECT_EQ(alerts[0].buttons,
                  (QStringList{QStringLiteral("Choose Another Encoding"),
                               QStringLiteral("Save with Japanese (Windows, DOS) Encoding")}));
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].encoding, c.panelEncoding);
        EXPECT_EQ(readBytes(path(QStringLiteral("tail.txt"))), c.written);
        EXPECT_EQ(stateOf(document), before);
        document->setDocumentEdited(false);
        document->close();
        settle();
    }
}

TEST_F(SaveSelection, FailedWriteSaysCouldntSave)
{
    Vx5Document *document = open(QStringLiteral("fail.txt"), "some text\n");
    ASSERT_TRUE(document);
    panelAnswers.push_back({true, path(QStringLiteral("missing folder/part.txt"))});
    // True here says only that the item was enabled; the failure shows up in the alert.
    ASSERT_TRUE(saveSelection(document, Range{0, 4}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Couldn't Save"));
    EXPECT_TRUE(alerts[0].message.startsWith(QStringLiteral("Couldn't save document as ") +
                                             path(QStringLiteral("missing folder/part.txt"))));
    EXPECT_EQ(alerts[0].window, nullptr); // application-modal
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(SaveSelection, RichSelectionSavesRtfOrProposesAPackageForPictures)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    // The object replacement character, which marks an attachment in rich text, sits at index 7,
    // after "styled ".
    Vx5Document *document = openedUntitled(QString(QStringLiteral("styled ")) + QChar(0xFFFC) +
                                           QStringLiteral(" picture"));
    ASSERT_TRUE(document->isRichText());
    const DocumentState before = stateOf(document);
    // Characters 0 to 8 take in the one at 7, so a package is proposed.
    ASSERT_TRUE(saveSelection(document, Range{0, 9})); // cancelled panel
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].accessoryKind, 3);
    EXPECT_TRUE(panels[0].fileName.endsWith(QStringLiteral(".rtfd")));
    EXPECT_TRUE(panels[0].fileName.startsWith(QStringLiteral("Part of ")));

    answerPanelWithFormat(QStringLiteral("words.txt"), 5); // plain text in the rich accessory
    // Characters 0 to 5 are just "styled", so the proposal falls back to plain RTF although the
    // document still holds the attachment character.
    ASSERT_TRUE(saveSelection(document, Range{0, 6}));
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1].accessoryKind, 2);
    EXPECT_TRUE(panels[1].fileName.endsWith(QStringLiteral(".rtf")));
    EXPECT_TRUE(alerts.empty()); // no conversion question: the document stays rich
    EXPECT_EQ(readBytes(path(QStringLiteral("words.txt"))), "styled");
    EXPECT_TRUE(document->isRichText());
    EXPECT_EQ(stateOf(document), before);
}

// Fix Garbled Text...: Japanese read as Latin-1 comes back, bytes the right encoding cannot
// read become "???", and the preview shows what Fix will do.
#include "ToolsFixture.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5FixGrabledSheet.h"
#include "platform/Encodings.h"

#include <QPlainTextEdit>

using platform::Range;
namespace encodings = platform::StringEncodings;

class GarbledText : public ToolsFixture
{
protected:
    // Fills in the sheet and presses Fix. `preview` may be null; otherwise it receives the sheet's
    // preview and must stay valid until the sheet is answered.
    void fixWith(Vx5Document *document, platform::StringEncoding wrong,
                 platform::StringEncoding right, QString *preview = nullptr)
    {
        answerSheets<Vx5FixGrabledSheet>([=](Vx5FixGrabledSheet *sheet) {
            auto *wrongPopUp =
                sheet->findChild<EncodingPopUpButton *>(QStringLiteral("popWrongEncoding"));
            auto *rightPopUp =
                sheet->findChild<EncodingPopUpButton *>(QStringLiteral("popEncoding"));
            wrongPopUp->selectWithNSStringEncoding(wrong);
            // The change handlers are called by hand after each choice, so the sheet has taken up
            // both encodings before its preview is read and Fix is pressed.
            sheet->wrongEncodingChanged();
            rightPopUp->selectWithNSStringEncoding(right);
            sheet->encodingChanged();
            if (preview)
                *preview = sheet->previewText();
            sheet->fixButtonClicked();
        });
        choose(document, menutag::file::fixGarbledText);
    }
};

TEST_F(GarbledText, ShiftJisReadAsLatin1ComesBack)
{
    // The Shift_JIS bytes of the text, as a Latin-1 reading shows them.
    const QByteArray bytes =
        platform::Encodings::encode(QStringLiteral("日本語"), encodings::ShiftJIS).bytes;
    // Latin-1 turns each byte into one character, so the three Japanese characters of two bytes
    // each become six.
    const QString garbled = QString::fromLatin1(bytes);
    Vx5Document *document = openDocument(QStringLiteral("[") + garbled + QStringLiteral("]\n"));
    // The brackets and the line end stay outside the selection and must come through unchanged.
    select(document, {Range{1, garbled.size()}});
    const int steps = undoSteps(document);
    QString preview;
    fixWith(document, encodings::ISOLatin1, encodings::ShiftJIS, &preview);
    EXPECT_EQ(preview, QStringLiteral("日本語"));
    EXPECT_EQ(textOf(document), QStringLiteral("[日本語]\n"));
    // The selection shrinks with the text, from six characters to the three that replace them.
    EXPECT_EQ(selectionOf(document), (QVector<Range>{Range{1, 3}}));
    EXPECT_EQ(undoSteps(document), steps + 1);
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), QStringLiteral("[") + garbled + QStringLiteral("]\n"));
}

TEST_F(GarbledText, BytesTheRightEncodingCannotReadBecomeMarks)
{
    // Read back as Latin-1 these are two FF bytes, which cannot occur in UTF-8. The result is
    // three marks for two bytes, so the marks do not stand for one byte each.
    Vx5Document *document = openDocument(QStringLiteral("\u00ff\u00ff\n"));
    select(document, {Range{0, 2}});
    fixWith(document, encodings::ISOLatin1, encodings::UTF8);
    EXPECT_EQ(textOf(document), QStringLiteral("???\n"));
}

// Rich text copied, pasted and dragged between documents as the user does it (Ctrl+C, Ctrl+V, a
// drop): styles and pictures arrive, a plain document gets plain text, undo takes the paste
// away in one step, and a damaged flavour falls back to the plain text.
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/robustness/SampleAttributedText.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedTextArchive.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "support/DragDriving.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/TextViewInk.h"
#include "views/RichTextPasteboard.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using namespace platform;

namespace {

// Drives copy, paste and drop through live text views, then checks the target's string, attributes
// and painted red pixels. open() makes and fills a document, openSource() styles one word of it,
// and copyRange() and press() send the keys. Documents exchange their text through the one
// application clipboard in the paste tests, so every copy replaces what the previous one left
// there. Whether a document is plain or rich is decided by a shared user default, which open()
// sets for each document and TearDown() removes.
class RichClipboard : public EditorFixture
{
protected:
    // The default outlives the document it was set for. Left in place, it would decide the kind of
    // document a later test gets.
    void TearDown() override
    {
        UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        EditorFixture::TearDown();
    }
    Vx5Document *open(bool plain, const QString &text)
    {
        // The call below takes no argument for plain or rich, so the default has to be set before
        // it.
        UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), plain);
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        // ASSERT macros need a void function, so this helper records its failures with EXPECT and
        // carries on.
        EXPECT_TRUE(document && document->splitView());
        EXPECT_TRUE(waitUntilOpened({document}));
        EXPECT_EQ(document->isRichText(), !plain);
        Vx5TextView *view = viewOf(document);
        view->replaceCharacters(Range{0, 0}, text);
        // Closes the undo step of the starting text. Without this, undoing a paste could take "<>"
        // or "xyz" away as well.
        view->breakUndoCoalescing();
        settle();
        return document;
    }
    static Vx5TextView *viewOf(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }
    // "plain WORD rest" with WORD bold and red.
    Vx5Document *openSource()
    {
        Vx5Document *source = open(false, QStringLiteral("plain WORD rest"));
        // "plain " fills indexes 0 to 5, so WORD is location 6, length 4.
        source->textStorage()->addAttribute(Range{6, 4}, FontAttributeName, boldFont());
        source->textStorage()->addAttribute(Range{6, 4}, ForegroundColorAttributeName,
                                            QColor(255, 0, 0));
        return source;
    }
    static QFont boldFont() { return sample::fontOf(QFont().family(), 28, QFont::Bold, false); }
    // Goes through focus and a key event, so the view's own shortcut handling is tested, not just
    // the paste method.
    static void press(Vx5TextView *view, Qt::Key key)
    {
        view->setFocus();
        QTest::keyClick(view, key, Qt::ControlModifier);
        settle();
    }
    static void copyRange(Vx5Document *document, Range range)
    {
        viewOf(document)->setSelectedRange(range);
        press(viewOf(document), Qt::Key_C);
    }
    // Handles queued events before the grab, so that a repaint still waiting is part of the
    // picture.
    static int redPixels(Vx5TextView *view)
    {
        eventloopwaits::queuedEventsHandled();
        return textviewink::redPixels(view->viewport()->grab().toImage());
    }
    // Looks at each character, since a style could arrive on part of the word only. The end is
    // exclusive: {1, 4} checks indexes 1 to 4.
    static void expectBoldRed(Vx5Document *document, Range range)
    {
        for (qsizetype i = range.location; i < range.end(); ++i) {
            const Attributes attributes = document->textStorage()->attributesAt(i);
            EXPECT_TRUE(attributes.value(FontAttributeName).value<QFont>().bold()) << i;
            EXPECT_EQ(attributes.value(ForegroundColorAttributeName).value<QColor>(),
                      QColor(255, 0, 0))
                << i;
        }
    }
};

} // namespace

TEST_F(RichClipboard, ABoldRedWordPastesBoldRedAndUndoesInOneStep)
{
    Vx5Document *source = openSource();
    copyRange(source, Range{6, 4});
    const QMimeData *data = QApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), QStringLiteral("WORD"));
    EXPECT_TRUE(data->hasFormat(RichTextPasteboard::mimeType));

    Vx5Document *target = open(false, QStringLiteral("<>"));
    Vx5TextView *view = viewOf(target);
    // The count before the paste has to be zero, or the red found later would prove nothing.
    EXPECT_EQ(redPixels(view), 0);
    view->setSelectedRange(Range{1, 0});
    press(view, Qt::Key_V);
    EXPECT_EQ(target->string(), QStringLiteral("<WORD>"));
    // The caret lands behind the pasted word: 1 + 4 = 5, with nothing selected.
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));
    expectBoldRed(target, Range{1, 4});
    // Index 5 is the ">" behind the word, which must not pick up the pasted colour.
    EXPECT_FALSE(
        target->textStorage()->attributesAt(5).value(ForegroundColorAttributeName).isValid());
    EXPECT_GT(redPixels(view), 40);

    view->breakUndoCoalescing();
    target->undoManager()->undo();
    settle();
    EXPECT_EQ(target->string(), QStringLiteral("<>"));
    EXPECT_EQ(redPixels(view), 0);
    // Redo has to bring back the attributes along with the characters.
    target->undoManager()->redo();
    settle();
    EXPECT_EQ(target->string(), QStringLiteral("<WORD>"));
    expectBoldRed(target, Range{1, 4});
}

TEST_F(RichClipboard, UndoingAPasteOverStyledTextBringsBackItsStyle)
{
    Vx5Document *source = openSource();
    copyRange(source, Range{6, 4});
    Vx5Document *target = open(false, QStringLiteral("xyz"));
    target->textStorage()->addAttribute(Range{1, 1}, ForegroundColorAttributeName,
                                        QColor(0, 0, 255));
    viewOf(target)->setSelectedRange(Range{1, 1});
    press(viewOf(target), Qt::Key_V);
    EXPECT_EQ(target->string(), QStringLiteral("xWORDz"));
    target->undoManager()->undo();
    settle();
    EXPECT_EQ(target->string(), QStringLiteral("xyz"));
    EXPECT_EQ(
        target->textStorage()->attributesAt(1).value(ForegroundColorAttributeName).value<QColor>(),
        QColor(0, 0, 255));
    // Undo also restores the selection the paste replaced, here the blue "y".
    EXPECT_EQ(viewOf(target)->selectedRange(), (Range{1, 1}));
}

TEST_F(RichClipboard, APictureAndEveryStyleArrive)
{
    Vx5Document *source = open(false, QString());
    source->textStorage()->replaceCharacters(Range{0, 0}, sample::everyAttribute());
    // The comparison uses what the storage holds, not the sample itself, so a change made on
    // insertion would not count against the paste.
    const AttributedString copied = source->textStorage()->attributedString();
    copyRange(source, Range{0, copied.length()});

    Vx5Document *target = open(false, QString());
    press(viewOf(target), Qt::Key_V);
    // Stops on a difference, because the checks below use indexes that are valid for the copied
    // text.
    ASSERT_EQ(target->string(), copied.string());
    for (qsizetype i = 0; i < copied.length(); ++i)
        EXPECT_EQ(target->textStorage()->attributesAt(i), copied.attributesAt(i)) << i;
    const auto picture = target->textStorage()->attributesAt(22).value(AttachmentAttributeName);
    EXPECT_EQ(picture.value<TextAttachment>().picture().size(), QSize(6, 4));
}

TEST_F(RichClipboard, APlainDocumentAndPasteAsPlainTextGetPlainText)
{
    Vx5Document *source = openSource();
    copyRange(source, Range{6, 4});
    Vx5Document *plain = open(true, QString());
    press(viewOf(plain), Qt::Key_V);
    EXPECT_EQ(plain->string(), QStringLiteral("WORD"));
    // A missing colour reads as an invalid QColor, which also differs from red, so no colour and
    // another colour both pass.
    EXPECT_NE(
        plain->textStorage()->attributesAt(1).value(ForegroundColorAttributeName).value<QColor>(),
        QColor(255, 0, 0));
    EXPECT_EQ(redPixels(viewOf(plain)), 0);
    copyRange(plain, Range{0, 4});
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(RichTextPasteboard::mimeType));

    Vx5Document *rich = open(false, QString());
    // The plain copy above replaced the clipboard. The styled word has to be there again, or there
    // would be no style for the plain paste to leave out.
    copyRange(source, Range{6, 4});
    viewOf(rich)->pasteAsPlainText(nullptr);
    settle();
    EXPECT_EQ(rich->string(), QStringLiteral("WORD"));
    EXPECT_NE(
        rich->textStorage()->attributesAt(1).value(ForegroundColorAttributeName).value<QColor>(),
        QColor(255, 0, 0));
}

TEST_F(RichClipboard, ADamagedFlavourPastesThePlainText)
{
    QByteArray damaged = AttributedTextArchive::archive(sample::everyAttribute());
    // Half an archive starts like a whole one and then breaks off, so the damage lies in the
    // missing rest.
    damaged.truncate(damaged.size() / 2);
    // The clipboard takes ownership of this object, so nothing here deletes it.
    auto *data = new QMimeData;
    data->setText(QStringLiteral("words"));
    data->setData(RichTextPasteboard::mimeType, damaged);
    QApplication::clipboard()->setMimeData(data);
    Vx5Document *target = open(false, QString());
    press(viewOf(target), Qt::Key_V);
    EXPECT_EQ(target->string(), QStringLiteral("words"));
}

TEST_F(RichClipboard, ADropOfStyledTextKeepsItsStyles)
{
    Vx5Document *source = openSource();
    viewOf(source)->setSelectedRange(Range{6, 4});
    // A drop does not go through the clipboard, so the test owns this data and keeps it alive
    // until the drop is over.
    std::unique_ptr<QMimeData> data(viewOf(source)->mimeDataForSelection());
    Vx5Document *target = open(false, QString());
    Vx5TextView *view = viewOf(target);
    ASSERT_TRUE(dragdriving::dropFromOutside(view->viewport(), data.get(), QPoint(20, 10)));
    settle();
    EXPECT_EQ(target->string(), QStringLiteral("WORD"));
    expectBoldRed(target, Range{0, 4});
    EXPECT_GT(redPixels(view), 40);
}

// Each format this build writes goes on the clipboard, and alone there pastes styled.
TEST_F(RichClipboard, RtfAndHtmlFlavoursGoOutAndComeBackStyled)
{
    struct Flavour
    {
        int documentType;
        QStringList types;
    };
    const Flavour flavours[] = {
        {DocumentTypeRTF, {RichTextPasteboard::rtfType, RichTextPasteboard::rtfApplicationType}},
        {DocumentTypeHTMLRich, {RichTextPasteboard::htmlType}},
    };
    copyRange(openSource(), Range{6, 4});
    // The bytes are saved first, because each setMimeData() in the loop replaces the clipboard's
    // content.
    QMap<QString, QByteArray> copied;
    for (const QString &type : QApplication::clipboard()->mimeData()->formats())
        copied.insert(type, QApplication::clipboard()->mimeData()->data(type));
    int written = 0;
    for (const Flavour &flavour : flavours) {
        if (!rich::codecForDocumentType(flavour.documentType))
            continue;
        ++written;
        for (const QString &type : flavour.types) {
            ASSERT_TRUE(copied.contains(type)) << type.toStdString();
            // With a single type on the clipboard, the paste cannot fall back on the application's
            // own flavour or on plain text.
            auto *alone = new QMimeData;
            alone->setData(type, copied.value(type));
            QApplication::clipboard()->setMimeData(alone);
            Vx5Document *target = open(false, QString());
            press(viewOf(target), Qt::Key_V);
            EXPECT_EQ(target->string(), QStringLiteral("WORD")) << type.toStdString();
            expectBoldRed(target, Range{0, 4});
        }
    }
    // Reports a skip, so that a build without either format does not look like a pass.
    if (written == 0)
        GTEST_SKIP() << "this build writes neither RTF nor HTML";
}

TEST(RichTextPasteboardLineEnds, PastedLineEndsBecomeLineFeedsKeepingStyles)
{
    AttributedString text(QStringLiteral("a\r\nb\rc"));
    text.addAttribute(Range{3, 1}, ForegroundColorAttributeName, QColor(255, 0, 0));
    const AttributedString pasted = RichTextPasteboard::normalizedForInsertion(text);
    EXPECT_EQ(pasted.string(), QStringLiteral("a\nb\nc"));
    // The "b" moves from index 3 to 2, because "\r\n" shrinks to one character, and its colour has
    // to move along. The "c" ends at index 4 without colour.
    EXPECT_EQ(pasted.attributeAt(ForegroundColorAttributeName, 2).value<QColor>(),
              QColor(255, 0, 0));
    EXPECT_FALSE(pasted.attributeAt(ForegroundColorAttributeName, 4).isValid());
}

// Revert on real files: the file read again with its stored encoding, undo cleared, the
// selection restored as the settings say, a failed read losing nothing, the command and sheet.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Anchor.h"
#include "document/Vx5Document.h"
#include "document/Vx5RevertSheet.h"
#include "document/Vx5TextStorage.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "names/Vx5MenuTags.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/FileTestHelpers.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::Range;

namespace {
// "日本語テキスト" in Shift_JIS, then an ASCII line.
const QByteArray
    kRevertShiftJIS("\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67\nsecond line\n");
} // namespace

// Reverts documents whose files were really written to disk, either directly with doRevert or
// through the command and its sheet. A typical test writes the file, stores any record for it,
// opens it, makes an edit, reverts, and compares text, edited flag and undo with what they were.
// The order matters: a record carries the digest of the file's bytes, so it is stored after the
// file is written and before the document is opened.
class Revert : public PlainDocumentFixture
{
protected:
    // Types at the end of the text through the view, so the edit can be undone.
    static void typeInto(Vx5Document *document, const QString &text)
    {
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        view->setSelectedRange(Range{document->textStorage()->length(), 0});
        QTest::keyClicks(view, text);
        // Key events reach the document through the event loop, so the edited flag is awaited for
        // up to two seconds. A failure here ends this helper but not the calling test, which goes
        // on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
    }

    // Ties a selection to the bytes now in the file through their digest. Call it after writing
    // the file and before opening it; a result that tests false means the record was saved.
    static void storeSelection(const QString &path, Range range)
    {
        OtherAttributeRecord record;
        record.md5Digest = digestMD5For(filetest::readBytes(path));
        record.selectedRange = range;
        ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, record));
    }
};

TEST_F(Revert, ReadsTheFileAgainInItsEncodingAndForgetsTheEdits)
{
    const QString path = makeFile(QStringLiteral("sjis.txt"), kRevertShiftJIS);
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    const QString original = document->string();
    EXPECT_EQ(original, QString::fromUtf8("日本語テキスト\nsecond line\n"));
    typeInto(document, QStringLiteral("typed"));
    ASSERT_TRUE(document->isDocumentEdited());
    // Undo and the edited flag are confirmed as set first, so that finding them cleared later
    // shows the revert's work.
    ASSERT_TRUE(document->undoManager()->canUndo());

    // Changed on disk to bytes that are Shift_JIS only when nobody guesses again.
    filetest::writeBytes(path, QByteArray("\x83\x65\x83\x4c\x83\x58\x83\x67\n"));
    EXPECT_TRUE(document->doRevert());
    EXPECT_EQ(document->string(), QString::fromUtf8("テキスト\n"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path));
    // The file was rewritten after the open, so a digest kept from the first read would not match.
    EXPECT_EQ(document->md5DigestString(), digestMD5For(filetest::readBytes(path)));
}

TEST_F(Revert, RestoresTheStoredSelectionOnlyWhenTheSettingsSaySo)
{
    struct Case
    {
        int saveWindowAttributes;
        // The range {12, 4} is "econ": "first line" and its line break take 11 characters, so 12
        // is the second letter of "second". The values 7 (4+2+1) and 4 contain the bit 4 and bring
        // the range back; 3 (2+1) and 0 do not, and the caret ends at the start.
        Range expected;
    } cases[] = {{7, {12, 4}}, {4, {12, 4}}, {3, {0, 0}}, {0, {0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saveWindowAttributes);
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5SaveWindowAttributes"),
                                                      c.saveWindowAttributes);
        // A file name of its own for each setting keeps a document or record from an earlier round
        // out of the next.
        const QString path = makeFile(QStringLiteral("sel%1.txt").arg(c.saveWindowAttributes),
                                      "first line\nsecond line\n");
        storeSelection(path, {12, 4});
        Vx5Document *document = open(path);
        ASSERT_TRUE(document);
        typeInto(document, QStringLiteral("x"));
        auto *view = document->splitView()->focusTextView();
        // {5, 2} equals neither expected range, so a revert that left the selection alone would
        // fail in all four cases.
        view->setSelectedRange({5, 2});

        ASSERT_TRUE(document->doRevert());
        // The selection may arrive as a request that the view carries out later. spendTime is
        // called on each poll to move that along, and a pending request counts as not finished;
        // otherwise {0, 0} could be accepted just before another range is applied.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                view->spendTime();
                return !view->hasSelectionChangeRequest() && view->selectedRange() == c.expected;
            },
            3000));
    }
}

TEST_F(Revert, FailedReadKeepsTextEditsAndUndoAndTellsTheUser)
{
    const QString path = makeFile(QStringLiteral("vanishing.txt"), "on disk\n");
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    typeInto(document, QStringLiteral("mine"));
    // Copied after the typing, so the comparison covers the edit as well as the text from disk.
    const QString edited = document->string();
    // Without the file the read fails, and the revert must find that out before it replaces text
    // or clears undo.
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_FALSE(document->doRevert());
    EXPECT_EQ(document->string(), edited);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->undoManager()->canUndo());
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Couldn't revert the document.")});
}

TEST_F(Revert, BookmarksComeBackFromTheFileRecord)
{
    const QString path = makeFile(QStringLiteral("marks.txt"), "alpha beta gamma\n");
    auto root = Vx5BookMark::makeRoot();
    // The bookmark covers "beta", which starts at 6 after "alpha ". The number 9.5 is the key by
    // which findRangeOfBookMark looks it up below.
    root->addChildBookMark(std::make_unique<Vx5BookMark>(9.5, QStringLiteral("beta"), Range{6, 4}));
    OtherAttributeRecord record;
    record.md5Digest = digestMD5For(filetest::readBytes(path));
    record.rootBookMark = root->toArchive();
    ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, record));
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    // Six characters inserted at the front push the bookmark from 6 to 12, since it moves with its
    // text.
    document->textStorage()->replaceCharacters({0, 0}, QStringLiteral("moved "));
    EXPECT_EQ(document->findRangeOfBookMark(9.5), (Range{12, 4}));

    ASSERT_TRUE(document->doRevert());
    EXPECT_EQ(document->findRangeOfBookMark(9.5), (Range{6, 4}));
    // A single run means that the anchor from before the revert is not left beside the restored
    // one.
    EXPECT_EQ(Vx5Anchors::anchorRuns(document->textStorage()->attributedString()).size(), 1);
}

// --- the command and its sheet

TEST_F(Revert, SimpleRevertSettingRevertsAtOnce)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5OpenSimpleRever"), true);
    const QString path = makeFile(QStringLiteral("simple.txt"), "saved\n");
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    typeInto(document, QStringLiteral("more"));
    document->revertDocumentToSaved();
    // With this setting on the command makes no sheet, so the pointer stays null and the text is
    // already back when the call returns.
    EXPECT_FALSE(document->revertSheet());
    EXPECT_EQ(document->string(), QStringLiteral("saved\n"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(Revert, SheetPreviewsAndRevertsWithTheChosenEncoding)
{
    const QString path = makeFile(QStringLiteral("latin.txt"), QByteArray("caf\xc3\xa9\n"));
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QString::fromUtf8("café\n"));
    typeInto(document, QStringLiteral("!"));

    document->revertDocumentToSaved();
    Vx5RevertSheet *sheet = document->revertSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->message(), QStringLiteral("Revert to saved version of \"latin.txt\"."));
    // 4 is the number of UTF-8 among the NSString encodings: the sheet starts with the encoding
    // the file was opened in.
    EXPECT_EQ(platform::numberOf(sheet->selectedEncoding()), 4u);
    EXPECT_EQ(sheet->previewText(), QString::fromUtf8("café\n"));

    sheet->selectEncoding(platform::StringEncodings::ISOLatin1); // ISO Latin 1
    sheet->updatePreView();
    // The bytes C3 A9 are one letter in UTF-8 but two characters in Latin 1, so the same file
    // shows one character more.
    EXPECT_EQ(sheet->previewText(), QString::fromUtf8("cafÃ©\n"));
    sheet->revertClicked();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(document->string(), QString::fromUtf8("cafÃ©\n"));
    // The chosen encoding stays with the document: 5, Latin 1, has replaced 4.
    EXPECT_EQ(platform::numberOf(document->revertEncoding()), 5u);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(Revert, SheetCancelChangesNothingAndLongFilesPreviewTheirStart)
{
    const QString path = makeFile(QStringLiteral("long.txt"), QByteArray(5000, 'a'));
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    typeInto(document, QStringLiteral("b"));
    const QString edited = document->string();
    document->revertDocumentToSaved();
    Vx5RevertSheet *sheet = document->revertSheet();
    ASSERT_TRUE(sheet);
    // The file's 5000 characters exceed the preview's limit, so the size equals the limit and not
    // the file's length.
    EXPECT_EQ(sheet->previewText().size(), Vx5RevertSheet::PreviewLength);
    sheet->cancelClicked();
    EXPECT_EQ(document->string(), edited);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Revert, MenuItemIsEnabledForDocumentsWithAFile)
{
    const QString path = makeFile(QStringLiteral("menu.txt"), "text\n");
    Vx5Document *withFile = open(path);
    ASSERT_TRUE(withFile);
    // Never saved, so there is no file to go back to and the item must be disabled.
    Vx5Document *untitled = Vx5Document::openUntitled(false, nullptr);
    struct Case
    {
        Vx5Document *document;
        bool enabled;
    } cases[] = {{withFile, true}, {untitled, false}};
    for (const Case &c : cases) {
        QMenuBar *bar = c.document->window()->menuBar();
        QAction *revert = Vx5MainMenu::actionWithTag(bar, menutag::file::revert);
        ASSERT_TRUE(revert);
        QMenu *file = bar->actions().first()->menu();
        // Sent by hand to have the items brought up to date as they are when a user opens the
        // menu, without showing it.
        emit file->aboutToShow();
        EXPECT_EQ(revert->isEnabled(), c.enabled);
        EXPECT_EQ(revert->text(), QStringLiteral("Revert..."));
    }
}

// A Word file opened the way File ▸ Open opens it: shown with its colours, saved beside itself.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QTest>

namespace {
constexpr int SaveTag = menutag::file::save; // File ▸ Save

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each comparison adds 0 or 1. The thresholds accept strong red only: (255, 0, 0) counts, while a
// blended glyph edge such as (255, 128, 128) does not.
int redPixels(const QImage &shot)
{
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            red += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
        }
    }
    return red;
}
} // namespace

// Adds to the editor fixture what the Word tests share: opening a copy of a stored file, editing
// it through its view, and reading the saved result straight from disk.
class WordDocument : public EditorFixture
{
protected:
    // The save tests overwrite the file they open, so they work on a copy and leave the stored
    // fixture as it was.
    QString copyOfFixture(const char *name)
    {
        return makeFile(
            QString::fromLatin1(name),
            fileBytes(QStringLiteral(VX_TEST_DATA_DIR "/rich/word/") + QString::fromLatin1(name)));
    }
    // Opening is not finished when openDocumentWithPath returns, hence the wait. The result may be
    // null after a recorded failure, so callers assert on it before use.
    Vx5Document *openFixture(const char *name)
    {
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(copyOfFixture(name), windowControllerForOpening());
        EXPECT_TRUE(document && waitUntilOpened({document}));
        return document;
    }
    // Inserts through the text view, so the document counts as edited and the save tests can watch
    // that state clear.
    static void typeAtTheStart(Vx5Document *document, const QString &words)
    {
        ASSERT_TRUE(document->firstTextView()->replaceCharacters({0, 0}, words));
    }
    // Goes past the open document and decodes the bytes on disk, so the checks see what was saved
    // and not what the editor holds in memory.
    static rich::RichReadOutcome readBack(const QString &path)
    {
        return rich::codecForDocumentType(DocumentTypeWord)->read(fileBytes(path), {});
    }
};

TEST_F(WordDocument, OpensStyledAndShowsItsRedWord)
{
    Vx5Document *document = openFixture("styled.doc");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isRichText());
    EXPECT_TRUE(document->string().startsWith(QStringLiteral("Centred Heading\nPlain text")));
    auto *view = document->focusTextView();
    ASSERT_TRUE(view);
    // The window has to be exposed and its queued events handled before the grab, or the picture
    // could be taken before the text is drawn.
    document->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document->window()));
    eventloopwaits::queuedEventsHandled();
    // A low minimum is used instead of an exact count, because glyph shapes and smoothing vary
    // between systems.
    EXPECT_GT(redPixels(view->viewport()->grab().toImage()), 20);
}

TEST_F(WordDocument, SaveWritesTheEditedTextBackAsWord)
{
    Vx5Document *document = openFixture("styled.doc");
    ASSERT_TRUE(document);
    const QString path = document->documentName();
    const QByteArray before = fileBytes(path);
    typeAtTheStart(document, QStringLiteral("New "));
    ASSERT_TRUE(menudriving::choose(document, SaveTag));
    // The cleared edited state is the sign that the save is complete; the file is read only after
    // that.
    ASSERT_TRUE(eventually([&] { return !document->isDocumentEdited(); }));
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'|').toStdString();
    EXPECT_NE(fileBytes(path), before);
    const rich::RichReadOutcome read = readBack(path);
    ASSERT_TRUE(read.ok) << read.fault.toStdString();
    EXPECT_TRUE(read.document.text.string().startsWith(QStringLiteral("New Centred Heading")));
    EXPECT_EQ(read.document.text.string(), document->string());
    // Positions are looked up in the edited text, since the inserted "New " moves everything after
    // it by four characters.
    const qsizetype bold = document->string().indexOf(QStringLiteral("bold"));
    EXPECT_TRUE(
        read.document.text.attributeAt(platform::FontAttributeName, bold).value<QFont>().bold());
    const qsizetype red = document->string().indexOf(QStringLiteral("red word"));
    EXPECT_EQ(read.document.text.attributeAt(platform::ForegroundColorAttributeName, red),
              QVariant(QColor(255, 0, 0)));
}

TEST_F(WordDocument, AnOlderWordFileIsNotOpenedAndSaysWhy)
{
    // Goes through the shared controller, because the refusal is reported to the user as an alert.
    // The reason is expected in the alert's message; the titles are only printed to help with a
    // failure.
    Vx5Document *document = Vx5DocumentController::sharedDocumentController()->openFile(
        copyOfFixture("word95.doc"), windowControllerForOpening());
    settle();
    EXPECT_FALSE(document);
    EXPECT_TRUE(alertMessages().join(u'\n').contains(QStringLiteral("Word 95")))
        << alertTitles().join(u'\n').toStdString() << " / "
        << alertMessages().join(u'\n').toStdString();
}

TEST_F(WordDocument, ALossyFileAsksBeforeItIsOverwritten)
{
    Vx5Document *document = openFixture("lossy.doc");
    ASSERT_TRUE(document);
    const QString path = document->documentName();
    const QByteArray before = fileBytes(path);
    typeAtTheStart(document, QStringLiteral("X"));
    // The reply is set before the menu command, so it is ready when the alert appears.
    answerAlerts({1}); // Cancel
    ASSERT_TRUE(menudriving::choose(document, SaveTag));
    eventloopwaits::queuedEventsHandled();
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_TRUE(alertTitles().first().contains(QStringLiteral("overwrite")));
    // Cancelling must leave the file byte for byte as it was. The document stays edited, so the
    // second save below meets the same question.
    EXPECT_EQ(fileBytes(path), before);

    answerAlerts({2}); // Overwrite
    ASSERT_TRUE(menudriving::choose(document, SaveTag));
    ASSERT_TRUE(eventually([&] { return !document->isDocumentEdited(); }));
    const rich::RichReadOutcome read = readBack(path);
    ASSERT_TRUE(read.ok) << read.fault.toStdString();
    // After overwriting, the file holds the flattened text: the field, table and picture dropped
    // on reading are not restored by saving.
    EXPECT_EQ(read.document.text.string(),
              QStringLiteral("XSee the site.\ncell one\tcell two\t\nPicture:  end."));
}

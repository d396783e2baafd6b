// The main road end to end: a new document, typing, saving, opening again.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QTest>

// Takes a document through typing, saving, opening again and closing, and judges the result by the
// bytes on disk and the document's edited state. A test that needs a save panel installs the
// responder made by acceptingPath before it saves, because the panel is answered during the save.
// contentsOf then reads the file raw, so encoding and line endings are compared as written. The
// responder is set on the document class and not on one document, so TearDown takes it out before
// the next test.
class MainRoad : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Set before a test opens its document, so that what is saved is the bare characters and
        // can be compared byte for byte.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    }
    void TearDown() override
    {
        Vx5Document::setSavePanelResponder(nullptr);
        EditorFixture::TearDown();
    }
    // A save panel answer that takes the path with the encoding and line endings it proposed.
    static Vx5Document::SavePanelResponder acceptingPath(const QString &path)
    {
        // The path is captured by value, because the responder is called after acceptingPath has
        // returned.
        return [path](Vx5Document *, const SavePanelRequest &request) {
            SavePanelResult result;
            result.accepted = true;
            result.path = path;
            result.encoding = request.encoding;
            result.lineEndings = request.lineEndings;
            result.attachResource = request.attachResource;
            return result;
        };
    }
    // A missing file and an empty one both give an empty array, so compare only with bytes that
    // are not empty, as the tests here do.
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MainRoad, TypeIntoANewDocumentAndSaveIt)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document->splitView());
    auto *view = document->splitView()->firstTextView();
    ASSERT_TRUE(view);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("hello"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("world"));
    EXPECT_EQ(document->string(), QStringLiteral("hello\nworld"));
    // Waits up to two seconds while events are handled, since the edited mark need not be set by
    // the time the key events return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));

    const QString path = temporaryFolder() + QStringLiteral("/saved.txt");
    Vx5Document::setSavePanelResponder(acceptingPath(path));
    bool saved = false;
    // The flag is read straight after the call, so the test also requires the callback to have run
    // before saveDocument returns.
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
    EXPECT_EQ(contentsOf(path), QByteArray("hello\nworld"));
    EXPECT_FALSE(document->isDocumentEdited());
    // The expected path goes through cleanedUpPath too, because the document keeps its name in
    // that form.
    EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path));
    EXPECT_EQ(document->displayName(), QStringLiteral("saved.txt"));
}

TEST_F(MainRoad, OpenedFileKeepsItsEncodingAndLineEndingsWhenSavedAgain)
{
    // Shift_JIS with CR LF: "日本語" then a second line.
    const QByteArray bytes("\x93\xfa\x96\x7b\x8c\xea\r\nline 2\r\n", 16);
    const QString path = makeFile(QStringLiteral("sjis.txt"), bytes);
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QString::fromUtf8("日本語\nline 2\n"));
    EXPECT_EQ(numberOf(document->openLineEndings()), 2);
    EXPECT_FALSE(document->isDocumentEdited());

    // No save panel responder is installed, as the opened file already has a path to be written
    // to.
    document->saveDocument();
    EXPECT_EQ(contentsOf(path), bytes);
}

TEST_F(MainRoad, FailedSaveKeepsTheDocumentEditedAndTellsTheUser)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    document->textStorage()->replaceCharacters({0, 0}, QStringLiteral("unsaved work"));
    // The text went straight into the storage and not through typing, so the edited mark is set by
    // hand.
    document->setDocumentEdited(true);
    // The folder does not exist, so the panel accepts the path and only the writing fails.
    const QString path = temporaryFolder() + QStringLiteral("/no such folder/x.txt");
    Vx5Document::setSavePanelResponder(acceptingPath(path));
    // Starts as true, so that the check below passes only if the callback really reported a
    // failure.
    bool saved = true;
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(document->isDocumentEdited());
    // The path that failed must not become the document's name.
    EXPECT_TRUE(document->isUntitled());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Couldn't Save")});
}

TEST_F(MainRoad, SaveFromTheCloseQuestionClosesTheDocument)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // Becomes null when the document is deleted. After performCloseTab only this pointer may be
    // looked at, not the raw one.
    QPointer<Vx5Document> watched = document;
    document->textStorage()->replaceCharacters({0, 0}, QStringLiteral("keep"));
    document->setDocumentEdited(true);
    const QString path = temporaryFolder() + QStringLiteral("/closed.txt");
    Vx5Document::setSavePanelResponder(acceptingPath(path));
    // The answer is laid ready first, because performCloseTab brings up the question.
    answerAlerts({0}); // Save
    document->windowController()->performCloseTab();
    // Lets the pending events run, so that the document is gone before the pointer is checked.
    settle();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(contentsOf(path), QByteArray("keep"));
}

TEST_F(MainRoad, AnEditWhileOpeningFinishesKeepsTheDocumentEdited)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    platform::TextViewBase *view = document->firstTextView();
    ASSERT_TRUE(view);
    // The edit comes before waitUntilOpened on purpose: the last steps of opening must not mark
    // the document as unedited again.
    ASSERT_TRUE(view->replaceCharacters({0, 0}, QStringLiteral("early words")));
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_TRUE(document->isDocumentEdited());
}

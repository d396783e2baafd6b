// A new rich-text document goes the whole road: typed into, saved as RTF through the save
// panel, closed and opened again as rich text with its text.
#include "SaveRoadFixture.h"

#include "fileio/DocumentTypes.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QTest>

using filetest::readBytes;

// Takes one rich document from typing to a saved file and back, using the base fixture as it is.
// The text read before the save is the measure for the reopened document, so it mixes characters
// that RTF must escape or encode: braces, a backslash, a tab, Japanese and an emoji.
class RtfSaveRoad : public SaveRoadFixture
{
};

TEST_F(RtfSaveRoad, NewRichDocumentIsSavedAsRtfAndReopensAsRichText)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = untitled(QString());
    ASSERT_TRUE(document->isRichText());
    auto *view = document->splitView()->firstTextView();
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("Rich {text}"));
    // "Rich {text}" has 11 characters; waiting for them keeps the appended text behind the last
    // key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->string().size() == 11; }, 2000));
    append(document, QString::fromUtf8("\n\u65e5\u672c\u8a9e\t\\ \U0001F600\n"));
    const QString typed = document->string();

    const QString file = path(QStringLiteral("letter.rtf"));
    // The panel's answer has to be queued before save, which asks for it.
    panelAnswers.push_back({true, file});
    Done done;
    save(document, done);
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'|').toStdString();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].title, QStringLiteral("Save RTF"));
    EXPECT_TRUE(done.saved);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(readBytes(file).startsWith("{\\rtf1\\ansi"));
    document->close();
    // Lets the closing finish, so that openFile reads the file instead of meeting the old
    // document.
    settle();

    Vx5Document *reopened =
        Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr);
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(waitUntilOpened({reopened}));
    EXPECT_TRUE(reopened->isRichText());
    EXPECT_EQ(reopened->openFileDocumentType(), int(DocumentTypeRTF));
    EXPECT_EQ(reopened->string(), typed);
    EXPECT_FALSE(reopened->isDocumentEdited());
    reopened->close();
    settle();
}

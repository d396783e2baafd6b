// Typing right after a pasted picture in rich text: the typed characters are text, never the
// picture. (What copying and the rich writers make of text that took a picture's attribute
// earlier is tested with the archive and the HTML writer.)
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/RichTextAttributes.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

namespace {

class TypingBesidePicture : public EditorFixture
{
protected:
    static Vx5Document *openRichDocument()
    {
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        if (document && !waitUntilOpened({document}))
            return nullptr;
        return document;
    }
    static Vx5TextView *viewOf(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }
    // The characters that carry the picture, as 'P', the others as '.'.
    static std::string pictureMarks(Vx5Document *document)
    {
        std::string marks;
        const Vx5TextStorage *storage = document->textStorage();
        for (qsizetype at = 0; at < storage->length(); ++at)
            marks +=
                storage->attributesAt(at).contains(platform::AttachmentAttributeName) ? 'P' : '.';
        return marks;
    }
};

TEST_F(TypingBesidePicture, TheTypedCharactersAreText)
{
    Vx5Document *document = openRichDocument();
    ASSERT_TRUE(document);
    viewOf(document)->setFocus();
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::paste));
    ASSERT_EQ(document->string(), QString(QChar(platform::AttachmentCharacter)));
    QTest::keyClick(viewOf(document), Qt::Key_End);
    QTest::keyClicks(viewOf(document), QStringLiteral("abc"));
    ASSERT_EQ(document->string(), QStringLiteral("\uFFFCabc"));
    EXPECT_EQ(pictureMarks(document), "P...");
}

} // namespace

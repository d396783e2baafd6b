// The revert sheet as the user works it: the encoding pop-up and the open switches change the
// preview (a read-only view of the text system, with the attributes the revert gives), and
// Revert decides whether the document comes back as plain or rich text.
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "document/Vx5RevertPreview.h"
#include "document/Vx5RevertSheet.h"
#include "fileio/DocumentTypes.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"
#include "support/PlainDocumentFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// Works the revert sheet through its widgets and reads the result from the preview and the
// document. A test writes a file, opens it, and gets the sheet from showSheet; it may then change
// a switch or the encoding before it reverts or cancels. The preview has to follow a control
// before Revert is pressed, so it is checked first and the document afterwards. The sheet belongs
// to the document's revert command, and one test opens it twice through the same pointer.
class RevertSheet : public PlainDocumentFixture
{
protected:
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    // Marks the document edited without touching its text, then runs the revert command. The check
    // here does not stop the test, because a fatal assertion needs a void function, so callers
    // assert the returned pointer themselves.
    static Vx5RevertSheet *showSheet(Vx5Document *document)
    {
        document->setDocumentEdited(true);
        document->revertDocumentToSaved();
        Vx5RevertSheet *sheet = document->revertSheet();
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet;
    }
    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        // A check box answers clicks on its indicator and label, not on the empty space of a
        // stretched widget. The click therefore goes 4 pixels in from the left at half height, (4,
        // 10) for a box 20 high.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    static void clickButton(Vx5RevertSheet *sheet, const QString &title)
    {
        // Buttons are matched by their exact title anywhere below the sheet. The return after the
        // first match keeps a found button from reaching the failure at the end.
        for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                return;
            }
        }
        FAIL() << title.toStdString();
    }
    static void chooseEncoding(Vx5RevertSheet *sheet, platform::StringEncoding encoding)
    {
        auto *popup = sheet->findChild<EncodingPopUpButton *>(QStringLiteral("popEncoding"));
        ASSERT_TRUE(popup);
        popup->selectWithNSStringEncoding(encoding);
        // A combo box sends activated for a user's choice, not for a selection made from code, so
        // the signal is sent by hand.
        emit popup->activated(popup->currentIndex());
    }
};

TEST_F(RevertSheet, HtmlReadAsSourceStaysPlainWithHtmlAsRichOn)
{
    Vx5Document *document = open(makeFile(QStringLiteral("page.html"), "<p>para</p>\n"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->revertDocumentType(), DocumentTypeHTMLSource);
    Vx5RevertSheet *sheet = showSheet(document);
    ASSERT_TRUE(sheet);
    click(sheet->loadHTMLAsRichCheckBox());
    // Shows that the click landed; otherwise an unchanged preview would prove nothing about the
    // switch.
    ASSERT_TRUE(sheet->loadHTMLAsRichCheckBox()->isChecked());
    EXPECT_EQ(sheet->previewText(), QStringLiteral("<p>para</p>\n"));
    clickButton(sheet, QStringLiteral("Revert"));
    EXPECT_FALSE(document->isRichText());
    EXPECT_EQ(document->string(), QStringLiteral("<p>para</p>\n"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(RevertSheet, RtfWithRichCommandsIgnoredBecomesPlain)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document =
        open(makeFile(QStringLiteral("letter.rtf"), "{\\rtf1\\ansi {\\b Dear} reader\\par}\n"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->isRichText());
    Vx5RevertSheet *sheet = showSheet(document);
    ASSERT_TRUE(sheet);
    click(sheet->ignoreRichCheckBox());
    // With the rich commands ignored, the preview begins with the markup itself instead of the
    // words it formats.
    EXPECT_TRUE(sheet->previewText().startsWith(QStringLiteral("{\\rtf1")))
        << sheet->previewText().toStdString();
    clickButton(sheet, QStringLiteral("Revert"));
    EXPECT_FALSE(document->isRichText());
    EXPECT_TRUE(document->string().startsWith(QStringLiteral("{\\rtf1")))
        << document->string().toStdString();

    EXPECT_EQ(document->revertDocumentType(), DocumentTypePlainText); // plain from now on
}

TEST_F(RevertSheet, PreviewKeepsTheFirst4000CharactersWithTheirAttributes)
{
    // 4500 characters are more than the preview holds, so the text must be cut.
    Vx5Document *document = open(makeFile(QStringLiteral("long.txt"), QByteArray(4500, 'z')));
    ASSERT_TRUE(document);
    Vx5RevertSheet *sheet = showSheet(document);
    ASSERT_TRUE(sheet);
    const platform::AttributedString &shown = sheet->preview()->text();
    // Fatal, because the next check reads index 3999, the last of the 4000 characters kept.
    ASSERT_EQ(shown.length(), Vx5RevertSheet::PreviewLength);
    EXPECT_EQ(shown.attributeAt(platform::FontAttributeName, 3999).value<QFont>(),
              document->defaultTextFont(false));
    EXPECT_FALSE(sheet->preview()->textView()->isEditable());
    sheet->cancelClicked();
}

TEST_F(RevertSheet, UndecodablePreviewShowsQuestionMarksAndRevertStillRuns)
{
    Vx5Document *document = open(makeFile(QStringLiteral("accent.txt"), "caf\xc3\xa9\n"));
    ASSERT_TRUE(document);
    const QString text = document->string();
    Vx5RevertSheet *sheet = showSheet(document);
    ASSERT_TRUE(sheet);
    chooseEncoding(sheet,
                   platform::StringEncodings::ASCII); // ASCII cannot decode the accent's bytes
    EXPECT_EQ(sheet->previewText(), QStringLiteral("????"));
    // The answer is queued before the click, since the alert comes up while the failed revert
    // runs.
    answerAlerts({0});
    clickButton(sheet, QStringLiteral("Revert"));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Couldn't revert the document.")});
    EXPECT_EQ(document->string(), text); // nothing lost

    document->revertDocumentToSaved();
    // The sheet is read through the pointer from its first opening, so closing must not destroy
    // it. The failed ASCII choice must not carry over to this opening either.
    EXPECT_NE(sheet->previewText(), QStringLiteral("????")); // the file's own encoding again
    clickButton(sheet, QStringLiteral("Revert"));
    EXPECT_FALSE(document->isDocumentEdited());
}

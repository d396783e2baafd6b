// The encoding-compatibility sheet of a document window, reached through its menu item: what
// it shows, what Continue stores and asks the document to check, and Cancel storing nothing.
#include "EncodingDialogFixture.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5SheetController.h"
#include "names/Vx5MenuTags.h"
#include "platform/ArchivedColor.h"
#include "platform/Encodings.h"
#include "support/MenuDriving.h"
#include "views/Vx5ColorWell.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QMenuBar>

namespace E = platform::StringEncodings;

namespace {
constexpr int kCheckEncodingTag = menutag::file::checkEncodingCompatibility;
}

// The tests open a document, trigger the menu item and then drive the sheet that appears through
// opened. Two callbacks shared beyond a single test carry the results back: the sheet responder
// fills opened, and the checkEncodingCompatibility hook fills checks in place of a real check.
class CompatibilitySheet : public EncodingDialogFixture
{
protected:
    void SetUp() override
    {
        EncodingDialogFixture::SetUp();
        // The responder is handed each sheet as a plain QDialog, and the cast lets only the
        // compatibility panel through, so another kind of sheet leaves opened null. It does not
        // answer the sheet, which stays up for the test to click.
        Vx5SheetController::setResponder([this](QDialog *sheet) {
            if (auto *panel = qobject_cast<Vx5EncodingCompatibilityPanel *>(sheet))
                opened = panel;
        });
        // Having a hook set is also what enables the menu item, so without this line
        // chooseCheckEncoding() would fail its assertion.
        Vx5DocumentHooks::shared().checkEncodingCompatibility =
            [this](Vx5Document *document, platform::StringEncoding encoding) {
                checks.push_back({document, encoding});
            };
    }
    void TearDown() override
    {
        // Both callbacks capture this, so they have to go before the fixture object does.
        Vx5SheetController::setResponder(nullptr);
        Vx5DocumentHooks::shared().checkEncodingCompatibility = nullptr;
        EncodingDialogFixture::TearDown();
    }
    void chooseCheckEncoding(Vx5Document *document)
    {
        QAction *item = menudriving::shownItem(document->window()->menuBar(), kCheckEncodingTag);
        // A failed ASSERT here returns from this helper only, not from the test that called it,
        // which is why the callers assert opened for themselves.
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
    }

    // Null until a panel is shown. It is not reset when the sheet closes, because tests still read
    // isVisible() through it afterwards.
    Vx5EncodingCompatibilityPanel *opened = nullptr;
    std::vector<std::pair<Vx5Document *, platform::StringEncoding>> checks;
};

TEST_F(CompatibilitySheet, ShowsTheDefaultsAndTheDocumentsEncoding)
{
    // The key for the mark box is not set in this test, so the ticked box expected below shows a
    // default value, while the other two boxes and the colour show what is stored here.
    defaults().setBool(QStringLiteral("Vx5ColorInconmpatibleEncoding"), false);
    defaults().setBool(QStringLiteral("Vx5ReplaceInconmpatibleEncoding"), true);
    defaults().setData(QStringLiteral("Vx5InconmpatibleEncodingColor"),
                       platform::ArchivedColor::archive(QColor(Qt::yellow)));
    Vx5Document *document = open(makeFile(QStringLiteral("euc.txt"), "plain\n"));
    ASSERT_TRUE(document);
    // The text is plain ASCII and fits many encodings, so the encoding is set by hand to give the
    // pop-up a distinct value to show.
    document->setOpenNSEncoding(E::JapaneseEUC);
    chooseCheckEncoding(document);

    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(opened->checkBoxBackColor()->isChecked());
    EXPECT_TRUE(opened->checkBoxMarkIt()->isChecked());
    EXPECT_TRUE(opened->checkBoxReplace()->isChecked());
    EXPECT_EQ(opened->backColorWell()->color(), QColor(Qt::yellow));
    EXPECT_EQ(opened->encodingPopupMenu()->selectedNSStringEncoding(), E::JapaneseEUC);
}

TEST_F(CompatibilitySheet, ContinueStoresTheChoicesAndChecks)
{
    Vx5Document *document = open(makeFile(QStringLiteral("a.txt"), "plain\n"));
    ASSERT_TRUE(document);
    chooseCheckEncoding(document);
    ASSERT_TRUE(opened);
    // The box starts ticked, so one click leaves false to be stored. A missing key could also read
    // as false, hence the separate hasUserValue() check below.
    opened->checkBoxMarkIt()->click();
    opened->backColorWell()->setColor(Qt::green);
    EncodingPopUpButton *popUp = opened->encodingPopupMenu();
    popUp->setCurrentIndex(popUp->indexOfEncoding(E::ShiftJIS));
    opened->findChild<QPushButton *>(QStringLiteral("continueButton"))->click();

    EXPECT_FALSE(opened->isVisible());
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5MarkInconmpatibleEncoding")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5MarkInconmpatibleEncoding")));
    EXPECT_EQ(platform::ArchivedColor::unarchive(
                  defaults().dataForKey(QStringLiteral("Vx5InconmpatibleEncodingColor"))),
              QColor(Qt::green));
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].first, document);
    // The check gets the encoding picked in the sheet, not the one the document was opened with.
    EXPECT_EQ(checks[0].second, E::ShiftJIS);
}

TEST_F(CompatibilitySheet, CancelStoresNothing)
{
    Vx5Document *document = open(makeFile(QStringLiteral("a.txt"), "plain\n"));
    ASSERT_TRUE(document);
    chooseCheckEncoding(document);
    ASSERT_TRUE(opened);
    // Both boxes are changed first, so that Cancel has something to discard.
    opened->checkBoxMarkIt()->click();
    opened->checkBoxReplace()->click();
    opened->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(opened->isVisible());
    // The filter matches the part that the mark, replace and colour keys have in common, so a
    // single test covers all three.
    EXPECT_TRUE(
        defaults().persistentDomain().keys().filter(QStringLiteral("Inconmpatible")).isEmpty());
    EXPECT_TRUE(checks.empty());
}

TEST_F(CompatibilitySheet, RichTextChecksAgainstTheSystemEncoding)
{
    Vx5Document *document = open(makeFile(QStringLiteral("a.txt"), "plain\n"));
    ASSERT_TRUE(document);
    // Shift JIS is set so that the UTF-8 expected below can only come from the rich-text rule and
    // not from the document's own encoding.
    document->setOpenNSEncoding(E::ShiftJIS);
    document->setRichText(true);
    chooseCheckEncoding(document);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->encodingPopupMenu()->selectedNSStringEncoding(), E::UTF8);
}

TEST_F(CompatibilitySheet, TheItemIsDisabledWithoutTheCheck)
{
    // The hook is cleared before the document opens, so its menu never sees a check to offer.
    Vx5DocumentHooks::shared().checkEncodingCompatibility = nullptr;
    Vx5Document *document = open(makeFile(QStringLiteral("a.txt"), "plain\n"));
    ASSERT_TRUE(document);
    QAction *item = menudriving::shownItem(document->window()->menuBar(), kCheckEncodingTag);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled());
    document->showEncodingCompatibilitySheet(nullptr); // a stray request opens nothing
    EXPECT_FALSE(opened);
}

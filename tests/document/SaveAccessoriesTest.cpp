// The save panel's accessories as the user meets them in Save As: the extension checkbox of
// plain text, the format pop-ups of rich text and of text with pictures, and what the chosen
// format makes of the saved file.
#include "SaveRoadFixture.h"

#include "document/EncodingPopUpButton.h"
#include "document/SaveFormatTags.h"
#include "document/Vx5SaveAccessoryView.h"
#include "document/Vx5SavePanel.h"
#include "document/Vx5SaveRTFDAccessoryView.h"
#include "document/Vx5SaveRichAccessoryView.h"
#include "fileio/DocumentTypes.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/Encodings.h"
#include "platform/NotificationCenter.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QStandardItemModel>
#include <QTest>

using filetest::readBytes;
namespace E = platform::StringEncodings;

namespace {
// The extension comes without its dot, since the label supplies it: "txt" makes the title end in
// '.txt'. Tests compare the whole string, so rewording the checkbox means changing it here too.
QString checkboxTitle(const char *extension)
{
    return QStringLiteral("If extension is not provide, use '.%1'").arg(QLatin1String(extension));
}
} // namespace

// Tests that put the real panel up must end it themselves with accept or reject and then call
// settle, because only after that does the Done record tell how the save came out.
class SaveAccessories : public SaveRoadFixture
{
protected:
    void SetUp() override
    {
        SaveRoadFixture::SetUp();
        // mkpath also succeeds when the folder is already there, so running this before each test
        // does no harm.
        QDir::home().mkpath(QStringLiteral("Documents"));
    }

    // Save As on the real panel, which stays up for the test.
    Vx5SavePanel *openRealPanel(Vx5Document *document, Done &done)
    {
        // With no responder set, the save goes to the real panel instead of a scripted answer. The
        // panel is then looked up among the children of the document's window. A missing panel is
        // recorded as a failure but still returned as null, so callers have to assert the pointer.
        Vx5Document::setSavePanelResponder(nullptr);
        save(document, done, true);
        auto *panel = document->window()->findChild<Vx5SavePanel *>();
        EXPECT_TRUE(panel && panel->isVisible());
        return panel;
    }

    // Finds the item by its tag rather than its position, so the order of the items does not
    // matter. Qt emits activated only for a user's choice, not for setCurrentIndex, which is why
    // it is sent by hand. The assertion leaves only this helper: after a missing tag the calling
    // test runs on.
    static void choose(QComboBox *popup, int tag)
    {
        const int index = popup->findData(tag);
        ASSERT_GE(index, 0) << tag;
        popup->setCurrentIndex(index);
        emit popup->activated(index); // what a choice in the open pop-up sends
    }
};

// Clicks the checkbox once per file name and checks three things: the extension the panel then
// requires, which setting the click stored, and which it left alone.
TEST_F(SaveAccessories, ExtensionCheckboxOffersTheNamesOwnExtensionOrTxt)
{
    struct Case
    {
        const char *file;
        const char *offered;
        const char *startKey; // the setting the checkbox starts from
        bool storesChoice;    // clicking stores Vx5UseOriginalExtension
    };
    // "notes" has no extension, so txt is offered, the box starts from Vx5AppendTxtExtension and
    // the click stores nothing. "notes.text" is offered its own extension, and the click is stored
    // under the same key the box started from.
    const Case cases[] = {{"notes", "txt", "Vx5AppendTxtExtension", false},
                          {"notes.text", "text", "Vx5UseOriginalExtension", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Both settings are reset for each pass. Removing the user value is what lets hasUserValue
        // further down show whether this pass's click wrote it.
        defaults().removeObject(QStringLiteral("Vx5UseOriginalExtension"));
        defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), false);
        Vx5Document *document = open(QString::fromLatin1(c.file), "words\n");
        ASSERT_TRUE(document);
        Done done;
        Vx5SavePanel *panel = openRealPanel(document, done);
        ASSERT_TRUE(panel);
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("chkboxUseOriginalExtension"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), checkboxTitle(c.offered));
        // Has to be checked before the click, because for "notes.text" the click changes the very
        // setting the expected value is read from.
        EXPECT_EQ(box->isChecked(), defaults().boolForKey(QString::fromLatin1(c.startKey)));
        const QString before = panel->requiredExtension();

        // Four pixels from the left edge lands on the check mark itself. The default point, the
        // middle of the widget, could miss a short label in a box stretched wide.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        // The new state is read back from the box, so the checks below hold whichever state it
        // started in.
        const bool on = box->isChecked();
        EXPECT_EQ(panel->requiredExtension(), on ? QString::fromLatin1(c.offered) : QString())
            << before.toStdString();
        EXPECT_EQ(defaults().hasUserValue(QStringLiteral("Vx5UseOriginalExtension")),
                  c.storesChoice);
        if (c.storesChoice) {
            EXPECT_EQ(defaults().boolForKey(QStringLiteral("Vx5UseOriginalExtension")), on);
        }
        // For "notes" the box has just gone from off to on, yet the setting it started from must
        // still be false: the choice counts for this panel only.
        EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5AppendTxtExtension")));
        // Rejecting still completes the save, exactly once and with saved false. It also takes
        // this panel down before the next pass opens another.
        panel->reject();
        settle();
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(done.saved);
    }
}

// The counterpart on disk of the test above: with the box switched off, a name typed without an
// extension must reach the folder unchanged.
TEST_F(SaveAccessories, UncheckedOriginalExtensionSavesTheNameAsTyped)
{
    Vx5Document *document = open(QStringLiteral("draft.text"), "draft\n");
    ASSERT_TRUE(document);
    Done done;
    Vx5SavePanel *panel = openRealPanel(document, done);
    ASSERT_TRUE(panel);
    auto *box = panel->findChild<QCheckBox *>(QStringLiteral("chkboxUseOriginalExtension"));
    // The click below toggles, so it switches the option off only if the box starts checked.
    ASSERT_TRUE(box && box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5UseOriginalExtension")));
    // README has no dot, which is the case the checkbox is about. Reading the bytes back under
    // exactly that name shows that no ".text" was added.
    panel->selectFile(path(QStringLiteral("README")));
    panel->accept();
    settle();
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("README"))), "draft\n");
}

TEST_F(SaveAccessories, RichFormatsSetTheExtensionAndWhetherOthersAreAllowed)
{
    // Set before the document is made, so that the untitled document is rich text and its panel
    // carries the rich accessory.
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = openedUntitled(QStringLiteral("styled"));
    Done done;
    Vx5SavePanel *panel = openRealPanel(document, done);
    ASSERT_TRUE(panel);
    auto *accessory = panel->findChild<Vx5SaveRichAccessoryView *>();
    ASSERT_TRUE(accessory);
    QComboBox *popup = accessory->popupDocFormat();
    EXPECT_EQ(popup->objectName(), QStringLiteral("popupDocFormat"));
    EXPECT_EQ(popup->count(), 7);
    EXPECT_EQ(popup->currentData().toInt(), 1);
    struct Case
    {
        int tag;
        const char *extension;
        bool othersAllowed;
    };
    // RTF is the item selected when the panel opens, so it is tried last. Every step is then a
    // real change of selection, and "rtf" has to be set by the choice instead of being left over
    // from the start. Only html and txt let the user type another extension.
    const Case cases[] = {{2, "html", true}, {3, "doc", false},  {4, "xml", false},
                          {5, "txt", true},  {6, "docx", false}, {7, "odt", false},
                          {1, "rtf", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        choose(popup, c.tag);
        EXPECT_EQ(panel->requiredExtension(), QString::fromLatin1(c.extension));
        EXPECT_EQ(panel->allowsOtherExtensions(), c.othersAllowed);
    }
    panel->reject();
    settle();
}

TEST_F(SaveAccessories, PackageFormatsRequireTheirExtensionOnly)
{
    // No document is involved: the accessory is joined to a bare panel by setPanel. The window is
    // declared first and so destroyed last, after the panel that was given it.
    QWidget window;
    Vx5SavePanel panel(SavePanelRequest{}, &window, {});
    Vx5SaveRTFDAccessoryView accessory;
    accessory.setPanel(&panel);
    QComboBox *popup = accessory.popupDocFormat();
    EXPECT_EQ(popup->objectName(), QStringLiteral("ppopDocFormat"));
    EXPECT_EQ(popup->count(), 2);
    // The web archive comes first so that the second choice has to replace an extension already
    // set, going from "webarchive" back to "rtfd".
    choose(popup, 2);
    EXPECT_EQ(panel.requiredExtension(), QStringLiteral("webarchive"));
    EXPECT_FALSE(panel.allowsOtherExtensions());
    choose(popup, 1);
    EXPECT_EQ(panel.requiredExtension(), QStringLiteral("rtfd"));
    EXPECT_FALSE(panel.allowsOtherExtensions());
}

// Checks the mapping in both directions: from a document type to the item each pop-up selects, and
// from an item's tag to the type that is saved.
TEST_F(SaveAccessories, EachTypePreselectsItsItemAndEachItemSavesItsType)
{
    using namespace SaveFormatTags;
    struct Case
    {
        int type;
        int richTag;
        int packageTag;
    };
    // A type for which a pop-up has no item selects tag 1: a web archive gives 1 in the rich
    // pop-up, and OpenDocument gives 1 in the package pop-up.
    const Case preselected[] = {{DocumentTypeOpenDocument, 7, 1}, {DocumentTypeOfficeOpenXML, 6, 1},
                                {DocumentTypeHTMLRich, 2, 1},     {DocumentTypeWordXML, 4, 1},
                                {DocumentTypeWord, 3, 1},         {DocumentTypeRTF, 1, 1},
                                {DocumentTypeWebArchive, 1, 2},   {DocumentTypeRTFD, 1, 1}};
    Vx5SaveRichAccessoryView rich;
    Vx5SaveRTFDAccessoryView package;
    for (const Case &c : preselected) {
        SCOPED_TRACE(c.type);
        // The same two views serve every row, so each call must replace the previous selection.
        // The package pop-up goes to 2 for the web archive and back to 1 for RTFD.
        rich.setPopupFormat(c.type);
        package.setPopupFormat(c.type);
        EXPECT_EQ(rich.selectedTag(), c.richTag);
        EXPECT_EQ(package.selectedTag(), c.packageTag);
    }
    // Plain numbers instead of the named constants, so that renumbering a type fails here. The
    // list is indexed by tag minus one: tag 2 must give -11, and tag 6 must give -13.
    const int richTypes[] = {-2, -11, -8, -10, -7, -13, -14};
    for (int tag = 1; tag <= 7; ++tag)
        EXPECT_EQ(typeForRichTag(tag), richTypes[tag - 1]) << tag;
    // Tag 0 belongs to no item. The rich mapping then falls back to RTF, the package mapping to
    // the type passed in. Tags 1 and 2 must override that type, which is why each is called with
    // the other one's.
    EXPECT_EQ(typeForRichTag(0), DocumentTypeRTF);
    EXPECT_EQ(typeForPackageTag(1, DocumentTypeWebArchive), DocumentTypeRTFD);
    EXPECT_EQ(typeForPackageTag(2, DocumentTypeRTFD), DocumentTypeWebArchive);
    EXPECT_EQ(typeForPackageTag(0, DocumentTypeWebArchive), DocumentTypeWebArchive);
}

TEST_F(SaveAccessories, RtfAndHtmlAreWrittenInTheChosenFormat)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = openedUntitled(QStringLiteral("styled text"));
    // The answer has to be in place before save is called, as the panel request is answered from
    // it. Tag 2 is HTML.
    answerPanelWithFormat(QStringLiteral("page.html"), 2);
    Done html;
    save(document, html, true);
    EXPECT_TRUE(html.saved);
    EXPECT_TRUE(alerts.empty());
    const QByteArray page = readBytes(path(QStringLiteral("page.html")));
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html")) << page.left(60).constData();
    EXPECT_TRUE(page.contains("styled text"));
    // The request describes the document as it stood before the format was chosen, so its type is
    // RTF although HTML was written.
    EXPECT_EQ(panels[0].documentType, DocumentTypeRTF);

    answerPanelWithFormat(QStringLiteral("styled.rtf"), 1);
    Done rtf;
    save(document, rtf, true);
    EXPECT_TRUE(rtf.saved);
    EXPECT_TRUE(readBytes(path(QStringLiteral("styled.rtf"))).startsWith("{\\rtf1"));
    // Writing HTML and then RTF must leave the open document rich; only the conversion to plain
    // text changes it.
    EXPECT_TRUE(document->isRichText());
}

TEST_F(SaveAccessories, PlainTextInTheRichPanelAsksBeforeConverting)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    // Cancel is tried first because it must leave no plain.txt behind. In the other order the file
    // from the converting pass would already be there and the check for its absence would fail.
    for (const bool convert : {false, true}) {
        SCOPED_TRACE(convert);
        Vx5Document *document = openedUntitled(QStringLiteral("to plain"));
        answerPanelWithFormat(QStringLiteral("plain.txt"), 5);
        alerts.clear();
        // An answer is the index of a button in the alert: 0 is OK and 1 is Cancel, so the pass
        // with convert false queues 1.
        alertAnswers = {convert ? 0 : 1};
        Done done;
        save(document, done, true);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, QStringLiteral("Convert document to plain text?"));
        EXPECT_EQ(alerts[0].message, QStringLiteral("Converting will lose fonts, colors, and other "
                                                    "text styles in the document."));
        EXPECT_EQ(alerts[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(done.saved, convert);
        EXPECT_EQ(document->isRichText(), !convert);
        EXPECT_EQ(QFile::exists(path(QStringLiteral("plain.txt"))), convert);
        if (convert) {
            EXPECT_EQ(readBytes(path(QStringLiteral("plain.txt"))), "to plain");
            EXPECT_EQ(document->revertDocumentType(), DocumentTypePlainText);
            // The setting holds the encoding as a number, which has to be turned into a string
            // encoding before it can be compared with the document's.
            EXPECT_EQ(document->revertEncoding(),
                      platform::stringEncodingFromNumber(quint32(
                          defaults().integerForKey(QStringLiteral("Vx5DefaultEncodingValue")))));
        }
    }
}

// Save As of a text whose encoding the offered list lacks: the pop-up adds it to the list, at
// its end, as every encoding pop-up does, and the text is saved in it unchanged.
TEST_F(SaveAccessories, AnEncodingOutsideTheListJoinsItAndIsSelected)
{
    Vx5EncodingManager &manager = Vx5EncodingManager::sharedInstance();
    // The starting list leaves out UTF-8, the encoding of the file opened below, so that something
    // has to add it.
    manager.encodingsListChanged({E::ShiftJIS, E::MacOSRoman});
    QObject listener;
    // Counting starts after the list was set above, so that change is not included and the one
    // expected post comes from UTF-8 joining.
    int posts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("EncodingsListChanged"), &listener,
        [&](const platform::Notification &) { ++posts; });
    // Other pop-ups of the window may meet the document's encoding first: it joins the list once.
    const QByteArray bytes = QString::fromUtf8("café 한글\n").toUtf8();
    Vx5Document *document = open(QStringLiteral("mixed.txt"), bytes);
    ASSERT_TRUE(document);
    Done done;
    Vx5SavePanel *panel = openRealPanel(document, done);
    ASSERT_TRUE(panel);
    auto *popUp = panel->findChild<EncodingPopUpButton *>(QStringLiteral("popupEncoding"));
    ASSERT_TRUE(popUp);

    // UTF-8 comes last because it is appended; the two encodings set at the start keep their
    // order.
    const QList<platform::StringEncoding> offered{E::ShiftJIS, E::MacOSRoman, E::UTF8};
    EXPECT_EQ(popUp->encodings(), offered);
    EXPECT_EQ(popUp->selectedNSStringEncoding(), E::UTF8);
    EXPECT_EQ(manager.enabledEncodings(), offered);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(popUp->isEncodingEnabled(E::ShiftJIS)); // neither holds the Hangul
    EXPECT_FALSE(popUp->isEncodingEnabled(E::MacOSRoman));
    EXPECT_TRUE(popUp->isEncodingEnabled(E::UTF8));

    panel->selectFile(path(QStringLiteral("copy.txt")));
    panel->accept();
    settle();
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("copy.txt"))), bytes);
    // The manager is a shared instance, so the shortened list would otherwise carry over into
    // later tests.
    manager.revertToDefaultEncodings();
}

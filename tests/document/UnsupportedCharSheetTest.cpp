// A named document whose text gained characters its encoding cannot hold: the sheet asks
// instead of a silent save, and each of its buttons does what it says (clicked for real).
#include "SaveRoadFixture.h"

#include "document/Vx5DocumentHooks.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5UnsupportedCharSheet.h"
#include "platform/Encodings.h"
#include "windows/Vx6TabbedWindow.h"

#include <QPushButton>
#include <QTest>

using filetest::readBytes;

namespace {
using namespace platform::StringEncodings;
// "日本語" CR LF "line 2" CR LF in Shift_JIS.
const QByteArray kShiftJISBytes("\x93\xfa\x96\x7b\x8c\xea\r\nline 2\r\n", 16);
} // namespace

// Most tests here open a Shift_JIS file, append an emoji and save, which leaves the save waiting
// on the sheet. A Done object counts the completion calls, so a test can tell a save still pending
// from one that ended without writing.
class UnsupportedCharSheet : public SaveRoadFixture
{
protected:
    void TearDown() override
    {
        // The hook lives in a shared object and would otherwise stay installed for later tests,
        // where the check button is expected to be disabled.
        Vx5DocumentHooks::shared().checkEncodingCompatibility = nullptr;
        SaveRoadFixture::TearDown();
    }
    static void installEncodingCheck()
    {
        // An empty function is enough: the button is enabled by the hook being set, not by what it
        // does.
        Vx5DocumentHooks::shared().checkEncodingCompatibility = [](Vx5Document *,
                                                                   platform::StringEncoding) {};
    }
    static QPushButton *button(Vx5UnsupportedCharSheet *sheet, const char *name)
    {
        return sheet->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    Vx5Document *openShiftJISWithAnEmoji()
    {
        Vx5Document *document = open(QStringLiteral("sjis.txt"), kShiftJISBytes);
        // Shift_JIS can hold the x but not U+1F600, so one character is lost in a forced save and
        // the other survives.
        if (document)
            append(document, QString::fromUtf8("x\U0001F600"));
        return document;
    }
    static Vx5UnsupportedCharSheet *sheetOf(Vx5Document *document)
    {
        for (auto *sheet : document->window()->findChildren<Vx5UnsupportedCharSheet *>()) {
            // Looks for a visible sheet, so one that is hidden but still a child of the window
            // does not count as being up.
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }
    static void click(Vx5UnsupportedCharSheet *sheet, const char *button)
    {
        auto *pushButton = sheet->findChild<QPushButton *>(QString::fromLatin1(button));
        // A failed assertion here leaves this helper but not the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
        settle();
    }
};

TEST_F(UnsupportedCharSheet, NamesTheEncodingAndASuggestion)
{
    Vx5Document *document = openShiftJISWithAnEmoji();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->openNSEncoding(), ShiftJIS);
    Done done;
    save(document, done);
    Vx5UnsupportedCharSheet *sheet = sheetOf(document);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(
        sheet->title().contains(QStringLiteral("original Japanese (Windows, DOS) encoding")))
        << sheet->title().toStdString();
    EXPECT_EQ(sheet->comment(),
              QStringLiteral("You are encouraged to choose another encoding (such as "
                             "Unicode (UTF-8))."));
    EXPECT_EQ(sheet->findChild<QPushButton *>(QStringLiteral("forceToSaveButton"))->text(),
              QStringLiteral("Save with Japanese (Windows, DOS) Encoding"));
    EXPECT_TRUE(document->hasSheet());
    // The completion is held back while the sheet waits for an answer.
    EXPECT_EQ(done.calls, 0);
    // Ends the pending save while the local Done it reports to still exists.
    click(sheet, "cancelButton");
}

TEST_F(UnsupportedCharSheet, EachButtonEndsTheSaveAsItSays)
{
    struct Case
    {
        const char *button;
        bool saved;
        QByteArray contents;
        bool panelShown;
    };
    // The emoji is two UTF-16 units but becomes a single question mark.
    const QByteArray lossy = kShiftJISBytes + "x?";
    const QByteArray utf8 = QString::fromUtf8("日本語\r\nline 2\r\nx\U0001F600").toUtf8();
    // Needed for the encodingCheckButton round, since the button is disabled without the hook and
    // a click would do nothing.
    installEncodingCheck();
    const Case cases[] = {
        {"cancelButton", false, kShiftJISBytes, false},
        {"encodingCheckButton", false, kShiftJISBytes, false},
        {"forceToSaveButton", true, lossy, false},
        {"otherEncodingButton", true, utf8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Vx5Document *document = openShiftJISWithAnEmoji();
        ASSERT_TRUE(document);
        panels.clear();
        // The answer is ready in every round, but panels must stay empty except for
        // otherEncodingButton. It names the same file, so the UTF-8 text replaces the Shift_JIS
        // bytes.
        panelAnswers = {{true, path(QStringLiteral("sjis.txt"))}};
        Done done;
        save(document, done);
        ASSERT_TRUE(sheetOf(document));
        click(sheetOf(document), c.button);

        // A save that is given up must report too, once, with saved false; a caller waiting for it
        // would otherwise never go on.
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.saved, c.saved);
        EXPECT_EQ(readBytes(path(QStringLiteral("sjis.txt"))), c.contents);
        EXPECT_EQ(document->isDocumentEdited(), !c.saved);
        EXPECT_EQ(panels.size(), c.panelShown ? 1u : 0u);
        const bool checking = QLatin1String(c.button) == QLatin1String("encodingCheckButton");
        EXPECT_EQ(document->hasSheet(), checking); // the compatibility sheet follows the check
        if (c.panelShown) {
            EXPECT_EQ(panels[0].encoding, UTF8); // the suggestion is selected
            // The encoding that has just failed cannot be picked again.
            EXPECT_TRUE(panels[0].disabledEncodings.contains(ShiftJIS));
            EXPECT_EQ(document->openNSEncoding(), UTF8);
        }
        if (checking) {
            // Asking for the check leaves the whole text selected.
            EXPECT_EQ(document->selectedRange().length, document->string().size());
            auto *check = document->window()->findChild<Vx5EncodingCompatibilityPanel *>();
            ASSERT_TRUE(check && check->isVisible());
            check->cancelClicked();
        }
        // Cancel and the check leave the document edited; clearing the flag lets it close with no
        // unsaved change to ask about.
        document->setDocumentEdited(false);
        document->close();
        settle();
    }
}

TEST_F(UnsupportedCharSheet, CheckEncodingIsOfferedOnlyWhenTheCheckIsThere)
{
    // The round without the hook has to come first, because an installed hook stays until
    // TearDown.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "check installed" : "no check");
        if (installed)
            installEncodingCheck();
        Vx5Document *document = openShiftJISWithAnEmoji();
        ASSERT_TRUE(document);
        Done done;
        save(document, done);
        Vx5UnsupportedCharSheet *sheet = sheetOf(document);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(button(sheet, "encodingCheckButton")->isEnabled(), installed);
        EXPECT_TRUE(button(sheet, "otherEncodingButton")->isEnabled());
        click(sheet, "cancelButton");
        document->setDocumentEdited(false);
        document->close();
        settle();
    }
}

TEST_F(UnsupportedCharSheet, ASaveAskedForWhileTheSheetIsUpDoesNotStart)
{
    Vx5Document *document = openShiftJISWithAnEmoji();
    ASSERT_TRUE(document);
    Done first;
    Done second;
    save(document, first);
    ASSERT_TRUE(sheetOf(document));
    save(document, second);
    // Save As must be held off as well; panels staying empty below shows that it opened no save
    // panel.
    document->saveDocumentAs();
    EXPECT_EQ(second.calls, 1); // told at once, so a chain of saves ends
    EXPECT_FALSE(second.saved);
    EXPECT_TRUE(panels.empty());
    click(sheetOf(document), "cancelButton");
    EXPECT_EQ(first.calls, 1);
    // The refused request is not taken up again once the sheet closes, so its count stays at 1.
    EXPECT_EQ(second.calls, 1);
}

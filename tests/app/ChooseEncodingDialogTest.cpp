// The writer's question when a text cannot be written in its encoding: which encodings are
// offered, the lossy preview, and how the answer ends the write.
#include "EncodingDialogFixture.h"

#include "app/Vx5ChooseEncodingSheet.h"
#include "fileio/DocumentFileWriter.h"
#include "platform/Encodings.h"
#include "support/FileTestHelpers.h"

namespace E = platform::StringEncodings;

namespace {
// Neither of the two older encodings holds all of it: Mac Roman has the accented letter but not
// the kanji, Shift JIS the kanji but not the accented letter.
const QString kMixed = QString::fromUtf8("Caf\u00e9 \u65e5\u672c\n"); // outside Mac Roman

SaveRequest requestFor(const QString &path, const QString &text, platform::StringEncoding encoding)
{
    SaveRequest request;
    request.path = path;
    request.text = text;
    request.format.encoding = encoding;
    request.attachResource = false;
    // Hands the writer's question to the shared controller, so a save in these tests goes through
    // the real dialog and gets back the encoding chosen there.
    request.chooseEncoding = [](const QString &name, const QString &string,
                                platform::StringEncoding asked) {
        return Vx5DocumentController::sharedDocumentController()->chooseEncodingAlert(name, string,
                                                                                      asked);
    };
    return request;
}
} // namespace

class ChooseEncodingDialog : public EncodingDialogFixture
{
};

TEST_F(ChooseEncodingDialog, OnlyEncodingsThatHoldTheTextAreEnabled)
{
    // Copies of what the dialog showed, taken while it is open, because the checks run after both
    // dialogs have been closed.
    struct Seen
    {
        QString message, name, preview;
        bool macRoman = false, shiftJIS = false, utf8 = false, unicode = false;
        platform::StringEncoding selected{};
    };
    std::vector<Seen> seen;
    const auto look = [&](Vx5EncodingPreviewDialog *dialog) {
        EncodingPopUpButton *popUp = popUpOf(dialog);
        seen.push_back({dialog->message(), dialog->docName(), dialog->previewText(),
                        popUp->isEncodingEnabled(E::MacOSRoman),
                        popUp->isEncodingEnabled(E::ShiftJIS), popUp->isEncodingEnabled(E::UTF8),
                        popUp->isEncodingEnabled(E::Unicode), popUp->selectedNSStringEncoding()});
        // Cancel ends the dialog, and is the reason both calls below return -1.
        click(dialog, "cancelButton");
    };
    // One entry for each dialog that is expected to open, queued before the calls that open them.
    answers = {look, look};
    auto *controller = Vx5DocumentController::sharedDocumentController();
    EXPECT_EQ(controller->chooseEncodingAlert(QStringLiteral("a.txt"), kMixed, E::MacOSRoman), -1);
    EXPECT_EQ(controller->chooseEncodingAlert(QStringLiteral("b.txt"), QStringLiteral("plain\n"),
                                              E::WindowsCP1252),
              -1);

    // Stops the test here if a dialog did not appear, since the checks below index into the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message,
              QStringLiteral("Can't Save with the encoding %1. Choose other encoding.")
                  .arg(platform::Encodings::name(E::MacOSRoman)));
    EXPECT_EQ(seen[0].name, QStringLiteral("a.txt"));
    // The encoding asked for stays selected although its entry is disabled, so the preview can
    // show what it would lose.
    EXPECT_EQ(seen[0].selected, E::MacOSRoman);
    EXPECT_FALSE(seen[0].macRoman);
    EXPECT_TRUE(seen[0].shiftJIS == false); // Shift JIS lacks the accented letter
    EXPECT_TRUE(seen[0].utf8 && seen[0].unicode);
    // What Mac Roman would keep: the letters it lacks are lost.
    EXPECT_TRUE(seen[0].preview.startsWith(QString::fromUtf8("Caf\u00e9 ")));
    EXPECT_NE(seen[0].preview, kMixed);
    // The second time, with ASCII text, Mac Roman holds it again.
    EXPECT_TRUE(seen[1].macRoman && seen[1].shiftJIS);
    EXPECT_EQ(seen[1].preview, QStringLiteral("plain\n"));
}

TEST_F(ChooseEncodingDialog, TheAnswerEndsTheWrite)
{
    const QString path = temporaryFolder() + QStringLiteral("/out.txt");
    answers.push_back([](Vx5EncodingPreviewDialog *dialog) { click(dialog, "cancelButton"); });
    SaveResult cancelled = DocumentFileWriter().saveToPath(requestFor(path, kMixed, E::MacOSRoman));
    // Cancelling counts as a failed save, and no file may be left behind at the path.
    EXPECT_EQ(cancelled.code, SaveResultFailed);
    EXPECT_FALSE(QFile::exists(path));

    answers.push_back([](Vx5EncodingPreviewDialog *dialog) {
        EncodingPopUpButton *popUp = popUpOf(dialog);
        // Selects by encoding and not by position, so the test does not depend on the order of the
        // list.
        popUp->setCurrentIndex(popUp->indexOfEncoding(E::UTF8));
        click(dialog, "continueButton");
    });
    SaveResult saved = DocumentFileWriter().saveToPath(requestFor(path, kMixed, E::MacOSRoman));
    EXPECT_EQ(saved.code, SaveResultSaved);
    // The result reports the encoding really used, UTF-8, and not the Mac Roman of the request.
    // The bytes on disk must agree with it.
    EXPECT_EQ(saved.encoding, E::UTF8);
    EXPECT_EQ(filetest::readBytes(path), kMixed.toUtf8());
    // Two saves, two questions: each write asked exactly once.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ChooseEncodingAlert"),
                                  QStringLiteral("ChooseEncodingAlert")}));

    // A text the encoding holds asks nothing.
    EXPECT_EQ(
        DocumentFileWriter().saveToPath(requestFor(path, QStringLiteral("x"), E::MacOSRoman)).code,
        SaveResultSaved);
    // No answer was queued for the third save, and the count staying at two shows that no dialog
    // opened.
    EXPECT_EQ(shown.size(), 2);
}

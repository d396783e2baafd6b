// End to end through the menus and the real save panel: a Shift_JIS file's selection saved as
// EUC-JP, then Save All over two edited documents and the review before quitting.
#include "SaveRoadFixture.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5SavePanel.h"
#include "names/Vx5MenuTags.h"
#include "platform/Encodings.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDir>

using filetest::readBytes;

namespace {
using namespace platform::StringEncodings;
// "日本語" LF "かな" LF in Shift_JIS, and "本語" LF "か" in EUC-JP.
const QByteArray kShiftJIS("\x93\xfa\x96\x7b\x8c\xea\n\x82\xa9\x82\xc8\n");
const QByteArray kEucJPPart("\xcb\xdc\xb8\xec\n\xa4\xab");
constexpr int kSaveSelectionTag = menutag::file::saveSelection;
constexpr int kSaveAllTag = menutag::file::saveAll;
} // namespace

class SavingEndToEnd : public SaveRoadFixture
{
};

TEST_F(SavingEndToEnd, SelectionAsEucJpThenSaveAllAndQuit)
{
    QDir::home().mkpath(QStringLiteral("Documents"));
    Vx5Document *japanese = open(QStringLiteral("japanese.txt"), kShiftJIS);
    ASSERT_TRUE(japanese);
    ASSERT_EQ(japanese->string(), QString::fromUtf8("日本語\nかな\n"));

    // Save Selection on the real panel, EUC-JP chosen in its encoding pop-up.
    Vx5Document::setSavePanelResponder(nullptr);
    japanese->splitView()->firstTextView()->setSelectedRange({1, 4});
    ASSERT_TRUE(chooseMenuItem(japanese, kSaveSelectionTag));
    auto *panel = japanese->window()->findChild<Vx5SavePanel *>();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_TRUE(panel->selectedFiles().value(0).endsWith(QStringLiteral("/Part of japanese.txt")));
    auto *encodings = panel->findChild<EncodingPopUpButton *>(QStringLiteral("popupEncoding"));
    ASSERT_TRUE(encodings);
    encodings->selectWithNSStringEncoding(JapaneseEUC);
    panel->selectFile(path(QStringLiteral("part.txt")));
    panel->accept();
    settle();
    EXPECT_EQ(readBytes(path(QStringLiteral("part.txt"))), kEucJPPart);
    EXPECT_FALSE(japanese->isDocumentEdited());
    EXPECT_EQ(platform::numberOf(japanese->openNSEncoding()), 8u);

    // Save All over two edited documents, then the review finds nothing left to ask.
    Vx5Document *other = open(QStringLiteral("other.txt"), "other\n");
    ASSERT_TRUE(other);
    append(japanese, QStringLiteral("増"));
    append(other, QStringLiteral("more\n"));
    ASSERT_TRUE(chooseMenuItem(other, kSaveAllTag));
    settle();
    EXPECT_FALSE(japanese->isDocumentEdited());
    EXPECT_FALSE(other->isDocumentEdited());
    EXPECT_EQ(readBytes(path(QStringLiteral("other.txt"))), "other\nmore\n");
    EXPECT_EQ(readBytes(path(QStringLiteral("japanese.txt"))), kShiftJIS + QByteArray("\x91\x9d"));
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->applicationShouldTerminate(),
              Vx5DocumentController::TerminateNow);
    EXPECT_TRUE(alerts.empty());
}

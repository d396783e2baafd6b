// The real save panel: its accessory shows the request and the panel answers what the user
// chose there; a name the validator refuses keeps the panel up.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5SaveAccessoryView.h"
#include "document/Vx5SavePanel.h"
#include "names/Vx5MenuTags.h"
#include "platform/Encodings.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {
using namespace platform::StringEncodings;

// Builds the request that the panel tests start from. The tests construct a real Vx5SavePanel
// without a parent window, operate its controls directly and call accept() in place of a click.
// What the user chose is then read from answer(), which stays unaccepted when the validator
// refuses the name. A last test looks up a File menu item by its tag.
SavePanelRequest plainTextRequest(const QString &folder, const QString &fileName)
{
    SavePanelRequest request;
    request.title = QStringLiteral("Save Plain Text");
    request.directory = folder;
    request.fileName = fileName;
    request.accessoryKind = 1;
    request.encodings = {UTF8, ShiftJIS, MacOSRoman};
    // Disabled but still listed, so Mac Roman keeps index 2 in the pop-up.
    request.disabledEncodings = {MacOSRoman};
    // Neither the first item nor the disabled one, so a pop-up that ignored the request would show
    // a different selection.
    request.encoding = ShiftJIS;
    request.lineEndings = LineEndingCRLF;
    request.attachResource = false;
    return request;
}
} // namespace

TEST(SavePanelWidget, AccessoryShowsTheRequestAndThePanelAnswersTheChoice)
{
    QTemporaryDir folder;
    Vx5SavePanel panel(plainTextRequest(folder.path(), QStringLiteral("a.txt")), nullptr, {});
    auto *accessory = panel.findChild<Vx5SaveAccessoryView *>();
    ASSERT_TRUE(accessory);
    // Being a child is not enough: the accessory also has to sit in the panel's layout to be laid
    // out with it.
    EXPECT_GE(panel.layout()->indexOf(accessory), 0);
    auto *encodings = accessory->findChild<QComboBox *>(QStringLiteral("popupEncoding"));
    auto *lineEndings = accessory->findChild<QComboBox *>(QStringLiteral("popupLineEndings"));
    ASSERT_TRUE(encodings && lineEndings);
    EXPECT_EQ(encodings->currentData().value<quint32>(), platform::numberOf(ShiftJIS));
    auto *model = qobject_cast<QStandardItemModel *>(encodings->model());
    EXPECT_TRUE(model->item(0)->isEnabled());
    EXPECT_FALSE(model->item(2)->isEnabled()); // Mac Roman cannot hold the text
    // The pop-up counts from 0 and the line-ending numbers from 1, so CRLF, number 2, is at index
    // 1.
    EXPECT_EQ(lineEndings->currentIndex(), 1);
    EXPECT_FALSE(accessory->findChild<QCheckBox *>()->isChecked());

    // All three controls are moved away from the request, so an answer that merely echoed the
    // request would fail below.
    encodings->setCurrentIndex(0);
    lineEndings->setCurrentIndex(2);
    accessory->findChild<QCheckBox *>()->setChecked(true);
    panel.accept();
    const SavePanelResult answer = panel.answer();
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(QFileInfo(answer.path).fileName(), QStringLiteral("a.txt"));
    EXPECT_EQ(answer.encoding, UTF8);
    // Index 2 chosen above comes back as number 3.
    EXPECT_EQ(numberOf(answer.lineEndings), 3u);
    EXPECT_TRUE(answer.attachResource);
}

TEST(SavePanelWidget, ARefusedNameKeepsThePanelUp)
{
    QTemporaryDir folder;
    // The folder carries the proposed file name, so accept() meets an existing folder at that
    // path.
    QDir(folder.path()).mkdir(QStringLiteral("folder.txt"));
    QStringList asked;
    Vx5SavePanel panel(plainTextRequest(folder.path(), QStringLiteral("folder.txt")), nullptr,
                       [&](const QString &path) {
                           asked.append(QFileInfo(path).fileName());
                           // Refuses whatever it is asked, so the panel can only be closed by
                           // reject().
                           return false;
                       });
    panel.show();
    panel.accept();
    // One entry means that accept() consulted the validator once and with the name shown in the
    // panel.
    EXPECT_EQ(asked, QStringList{QStringLiteral("folder.txt")});
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.answer().accepted);
    panel.reject();
}

class SaveMenu : public EditorFixture
{
};

TEST_F(SaveMenu, FileMenuHasSaveTo)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // Found by tag and not by title, so that the title itself can be checked below.
    QAction *action =
        Vx5MainMenu::actionWithTag(document->window()->menuBar(), menutag::file::saveTo);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Save To..."));
}

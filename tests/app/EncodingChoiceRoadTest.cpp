// The user's road through the encoding choices: a Shift_JIS file opened while the default is
// UTF-8 is confirmed in a dialog that previews it in Japanese; customising the offered list in
// the encodings panel shows at once in the pop-up of a save panel that is up.
#include "EncodingDialogFixture.h"
#include "document/EncodingPanelDriving.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5EncodingsPanel.h"
#include "document/Vx5SavePanel.h"
#include "names/Vx5MenuTags.h"
#include "platform/Encodings.h"
#include "support/MenuDriving.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

namespace E = platform::StringEncodings;
using encodingdriving::chooseItem;
using encodingdriving::panelRow;

namespace {
constexpr int kSaveAsTag = menutag::file::saveAs;

} // namespace

class EncodingChoiceRoad : public EncodingDialogFixture
{
protected:
    void TearDown() override
    {
        Vx5EncodingsPanel::sharedPanel()->hide();
        EncodingDialogFixture::TearDown();
    }
};

TEST_F(EncodingChoiceRoad, AShiftJisFileIsConfirmedAndTheSavePanelFollowsTheList)
{
    ASSERT_EQ(defaults().unsignedIntegerForKey(QStringLiteral("Vx5DefaultEncodingValue")),
              platform::numberOf(E::UTF8));
    const QString japanese = QString::fromUtf8("こんにちは、世界。\n");
    const QString path = makeFile(QStringLiteral("hello.txt"), encoded(japanese, E::ShiftJIS));
    QString preview;
    answers.push_back([&](Vx5EncodingPreviewDialog *dialog) {
        preview = dialog->previewText();
        click(dialog, "continueButton");
    });
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(shown, QStringList{QStringLiteral("SniffConfirmAlert")});
    EXPECT_EQ(preview, japanese);
    EXPECT_EQ(document->string(), japanese);

    QAction *saveAs = menudriving::shownItem(document->window()->menuBar(), kSaveAsTag);
    ASSERT_TRUE(saveAs);
    saveAs->trigger();
    Vx5SavePanel *panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        panel = document->window()->findChild<Vx5SavePanel *>();
        return panel && panel->isVisible();
    }));
    auto *popUp = panel->findChild<EncodingPopUpButton *>(QStringLiteral("popupEncoding"));
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->selectedNSStringEncoding(), E::ShiftJIS);
    EXPECT_FALSE(popUp->encodings().contains(E::ISOLatin2));

    // The pop-up's last item opens the panel; checking a row there adds to the pop-up.
    chooseItem(popUp, popUp->customizeItemIndex());
    ASSERT_TRUE(Vx5EncodingsPanel::sharedPanel()->isVisible());
    EXPECT_EQ(popUp->selectedNSStringEncoding(), E::ShiftJIS);
    panelRow(E::ISOLatin2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(popUp->encodings().contains(E::ISOLatin2));
    panelRow(E::MacOSRoman)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(popUp->encodings().contains(E::MacOSRoman));

    panel->reject();
    settle();
}

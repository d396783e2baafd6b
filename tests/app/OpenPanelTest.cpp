// The Open panel reached through File > Open...: its options, hidden files, tabs, the folder it
// remembers and one report for the files that failed.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5OpenAccessoryView.h"
#include "app/Vx5OpenPanel.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using platform::defaults;

// Files are opened here as a user does it: chooseOpen triggers the menu item and hands back the
// panel, the test sets options in its accessory view, and chooseFiles types names and presses
// Open. The panel stays open without blocking the test, so it can be inspected and changed between
// those two calls. Files must be in the temporary folder before chooseFiles names them.
class OpenPanel : public EditorFixture
{
protected:
    // Chooses File > Open... in the front window (made first when there is none).
    Vx5OpenPanel *chooseOpen()
    {
        // The menu item lives on a window's menu bar, so without a window there is nothing to
        // trigger. A window made here is in place before the panel opens.
        if (Vx6TabbedWindow::orderedWindows().isEmpty())
            controller()->createNewWindow();
        QMenuBar *bar = Vx6TabbedWindow::orderedWindows().first()->menuBar();
        QAction *open = Vx5MainMenu::actionWithTag(bar, menutag::file::open);
        if (!open)
            return nullptr;
        open->trigger();
        // The trigger returns while the panel is showing, and the controller holds it. Callers
        // check for null, which also stands for a missing menu item.
        return controller()->openPanel();
    }
    // Types the quoted names into the panel's name field and presses Open.
    void chooseFiles(Vx5OpenPanel *panel, const QStringList &names)
    {
        // The folder comes first, because the names typed afterwards are relative to it.
        panel->setDirectory(temporaryFolder());
        // The field and the button box are found by the object names Qt gives them in its own file
        // dialog, so this works only while the native dialog is not used.
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        // Quotes are how Qt's file dialog tells several names in one field apart: "a.txt" "b.txt".
        // They also keep a name with a space in one piece.
        QStringList quoted;
        for (const QString &name : names)
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        field->setText(quoted.join(QLatin1Char(' ')));
        auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        // A click on a disabled button does nothing and reports nothing, so the state is checked
        // first. Otherwise the failure would appear later as missing documents.
        ASSERT_TRUE(open && open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        settle();
    }
};

// The failing file stands between the two good ones, so the test shows both that the pass goes on
// after a failure and that its report waits for the end.
TEST_F(OpenPanel, ThreeFilesOfWhichOneFailsOpenTwoAndReportOnce)
{
    makeFile("a.txt", "alpha\n");
    makeFile("b.txt", "beta\n");
    // In UTF-8 the byte E9 opens a three-byte sequence. A line break follows instead, so strict
    // decoding has to fail.
    makeFile("latin.txt", "caf\xe9\n"); // no UTF-8
    QList<platform::AlertSpec> alerts;
    // The whole alert is recorded, because the message is checked as well as the title. Answer 0
    // lets the open road continue.
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        alerts.append(spec);
        return 0;
    });
    Vx5OpenPanel *panel = chooseOpen();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    Vx5OpenAccessoryView *options = panel->accessoryView();
    // Detection has to be off before an encoding is chosen. Left on, it could recognise the Latin
    // file, and nothing would fail.
    options->sniffEncodingCheckbox()->click();
    options->encodingPopupButton()->selectWithNSStringEncoding(
        platform::stringEncodingFromNumber(4)); // UTF-8
    chooseFiles(panel, {"a.txt", "latin.txt", "b.txt"});

    ASSERT_TRUE(Vx5Document::documentForPath(temporaryFolder() + "/a.txt"));
    ASSERT_TRUE(Vx5Document::documentForPath(temporaryFolder() + "/b.txt"));
    EXPECT_EQ(Vx5Document::documentForPath(temporaryFolder() + "/b.txt")->string(),
              QStringLiteral("beta\n"));
    EXPECT_FALSE(Vx5Document::documentForPath(temporaryFolder() + "/latin.txt"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, QStringLiteral("Vellox X Open Failed."));
    EXPECT_TRUE(alerts.first().message.startsWith(QStringLiteral("Couldn't open file latin.txt.")))
        << alerts.first().message.toStdString();
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Vx5LastSavePanelFolder")),
              Vx5Document::cleanedUpPath(temporaryFolder()));
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(alerts.size(), 1); // the open road's own report does not follow
    // The panel is given up after its files were opened, so a pointer kept from before must not be
    // used any more.
    EXPECT_FALSE(controller()->openPanel());
}

// The same bytes that fail as UTF-8 in the test above open here as ISO Latin 1, where E9 is é.
// That the text comes out right shows that the choice in the panel reached the decoder.
TEST_F(OpenPanel, TheEncodingIsChosenOnlyWithDetectionOff)
{
    makeFile("latin.txt", "caf\xe9\n");
    Vx5OpenPanel *panel = chooseOpen();
    ASSERT_TRUE(panel);
    Vx5OpenAccessoryView *options = panel->accessoryView();
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->sniffEncodingCheckbox()->isChecked()); // Vx5SniffEncoding
    EXPECT_FALSE(options->encodingPopupButton()->isEnabled());
    QTest::mouseClick(options->sniffEncodingCheckbox(), Qt::LeftButton);
    EXPECT_TRUE(options->encodingPopupButton()->isEnabled());
    options->encodingPopupButton()->selectWithNSStringEncoding(
        platform::stringEncodingFromNumber(5)); // ISO Latin 1
    chooseFiles(panel, {"latin.txt"});

    Vx5Document *document = Vx5Document::documentForPath(temporaryFolder() + "/latin.txt");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QString::fromUtf8("caf\u00e9\n"));
    // The document remembers the encoding it was opened with, so the number chosen in the panel
    // comes back here.
    EXPECT_EQ(platform::numberOf(document->openNSEncoding()), 5u);
    // The choice was for this open only.
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx5SniffEncoding")));
}

TEST_F(OpenPanel, HiddenFilesAreRememberedAndCancelOpensNothing)
{
    Vx5OpenPanel *panel = chooseOpen();
    ASSERT_TRUE(panel);
    // No remembered folder and no ~/Documents: the panel starts at home, nothing typed.
    EXPECT_EQ(panel->directory().absolutePath(), QDir::homePath());
    EXPECT_TRUE(panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text().isEmpty());
    // Counted after the panel is up, because chooseOpen may have made a window with a document of
    // its own. What matters is that Cancel adds none.
    const int documents = controller()->countDocuments();
    EXPECT_FALSE(panel->showsHiddenFiles());
    QCheckBox *hidden = panel->accessoryView()->showHiddenFilesCheckbox();
    EXPECT_FALSE(hidden->isChecked());
    hidden->click();
    EXPECT_TRUE(panel->showsHiddenFiles());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Vx5ShowHiddenFiles")));
    panel->reject();
    settle();
    EXPECT_EQ(controller()->countDocuments(), documents);

    // Opening again shows the remembered state on both sides: the panel lists hidden files, and
    // the box is already checked. One without the other would mislead the user.
    panel = chooseOpen();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->showsHiddenFiles());
    EXPECT_TRUE(panel->accessoryView()->showHiddenFilesCheckbox()->isChecked());
    panel->reject();
    settle();
}

// The first file opened gives the front window that the tabs should join. After the panel's two
// files there are three documents but still one window.
TEST_F(OpenPanel, NewTabOpensTheFilesAsTabsOfTheFrontWindow)
{
    makeFile("one.txt");
    makeFile("two.txt");
    controller()->applicationOpenFiles({makeFile("first.txt")});
    settle();
    ASSERT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    Vx5OpenPanel *panel = chooseOpen();
    ASSERT_TRUE(panel);
    QCheckBox *tab = panel->accessoryView()->openWithNewTabCheckbox();
    EXPECT_FALSE(tab->isChecked());
    tab->click();
    chooseFiles(panel, {"one.txt", "two.txt"});
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    EXPECT_EQ(controller()->countDocuments(), 3);

    // Without it each file gets a window of its own.
    panel = chooseOpen();
    ASSERT_TRUE(panel);
    // The tab choice holds for one opening: the box was checked last time and is clear again now,
    // unlike the one for hidden files, which is remembered.
    EXPECT_FALSE(panel->accessoryView()->openWithNewTabCheckbox()->isChecked());
    // makeFile gives a full path, while chooseFiles wants a name inside the temporary folder, so
    // the part after the last slash is taken: /tmp/x/three.txt becomes three.txt.
    chooseFiles(panel,
                {makeFile("three.txt").section('/', -1), makeFile("four.txt").section('/', -1)});
    // One window from before and one for each of the two new files.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 3);
}

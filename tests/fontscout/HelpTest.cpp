// Fontscout's help: the Help button shows "MyHelp" (an RTF file, else an RTFD package) in the
// help window; without either, nothing happens and nothing fails.
#include "FontscoutFixture.h"

#include "fontscout/FontscoutApplication.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

namespace {

void write(const QString &path, const QByteArray &contents)
{
    // The QFile closes at the end of this helper, so the contents are on disk before a test starts
    // the window that reads them.
    QFile file(path);
    // A failed assertion here marks the test as failed but returns only from write(); the calling
    // test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

using FontscoutHelp = FontscoutFixture;

TEST_F(FontscoutHelp, HelpShowsMyHelpWithItsStyles)
{
    FontscoutWindow &shown = window();
    EXPECT_FALSE(shown.helpWindow()->isVisible());
    click(shown.helpButton());
    ASSERT_TRUE(shown.helpWindow()->isVisible());
    const QString text = shown.helpText()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fontscout Help\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Get Style from Clipboard")));
    QTextCursor title(shown.helpText()->document());
    // A cursor's charFormat() is that of the character before it, so position 1 gives the style of
    // the title's first letter.
    title.setPosition(1);
    EXPECT_TRUE(title.charFormat().font().bold());
    EXPECT_DOUBLE_EQ(title.charFormat().font().pointSizeF(), 18);
    EXPECT_EQ(shown.helpText()->textCursor().position(), 0); // the help opens at its top
    EXPECT_TRUE(shown.report()->text().isEmpty());
}

TEST_F(FontscoutHelp, WithoutTheHelpNothingIsShownAndNothingFails)
{
    QTemporaryDir empty;
    // The window comes unstarted, because the help folder has to be set before start() runs.
    FontscoutWindow &shown = window(false);
    shown.application()->setHelpFolder(empty.path());
    ASSERT_TRUE(shown.start());
    click(shown.helpButton());
    EXPECT_FALSE(shown.helpWindow()->isVisible());
    EXPECT_TRUE(shown.helpText()->toPlainText().isEmpty());
    EXPECT_TRUE(shown.report()->text().isEmpty()) << shown.report()->text().toStdString();
    EXPECT_TRUE(shown.application()->setupHelpTo(nullptr).isNull());
}

TEST_F(FontscoutHelp, APackageServesWhenThereIsNoRtfFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("MyHelp.rtfd")));
    // The package is a folder and its text is the TXT.rtf inside. No MyHelp.rtf is written beside
    // it, so only the package can supply the words checked below.
    write(folder.filePath(QStringLiteral("MyHelp.rtfd/TXT.rtf")),
          "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Packaged help\\par}");
    FontscoutWindow &shown = window(false);
    shown.application()->setHelpFolder(folder.path());
    ASSERT_TRUE(shown.start());
    click(shown.helpButton());
    ASSERT_TRUE(shown.helpWindow()->isVisible());
    EXPECT_TRUE(shown.helpText()->toPlainText().startsWith(QStringLiteral("Packaged help")));
}

TEST_F(FontscoutHelp, DamagedHelpIsNotShown)
{
    QTemporaryDir folder;
    // The data opens five groups and closes none, so the file exists and can be opened but is not
    // complete RTF.
    write(folder.filePath(QStringLiteral("MyHelp.rtf")), "{\\rtf1 {{{{");
    FontscoutWindow &shown = window(false);
    shown.application()->setHelpFolder(folder.path());
    ASSERT_TRUE(shown.start());
    click(shown.helpButton());
    EXPECT_FALSE(shown.helpWindow()->isVisible());
}

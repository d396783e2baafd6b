/*
 * Opens untitled documents in windows of their own and drives them through the menu bar. Settings
 * go into the shared standard defaults before the window that reads them is made, so a test stores
 * its toolbar items before it calls openDocument. Waiting is done by polling the event loop, up to
 * five seconds at a time.
 */
#include "ToolbarFixture.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5FontCollections.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6WindowController.h"

#include <QMenuBar>
#include <QTest>

void ToolbarFixture::SetUp()
{
    EditorFixture::SetUp();
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5ShowToolBar"), true);
}

void ToolbarFixture::TearDown()
{
    EditorFixture::TearDown();
    // The font source and the remembered font names are static, so a test's own fonts would
    // otherwise reach the next test.
    Vx5FontCollections::setSource(std::nullopt);
    Vx5FontPopUpButton::forgetAllFontNames();
}

Vx5Document *ToolbarFixture::openDocument(bool plain, const QString &text)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), plain);
    Vx5Document *document = Vx5Document::openUntitled(false, newWindowController());
    EXPECT_TRUE(document && waitUntilOpened({document}));
    // EXPECT_TRUE only records the failure, so null needs its own way out before the window is
    // used.
    if (!document)
        return nullptr;
    document->window()->show();
    if (!text.isEmpty()) {
        textViewOf(document)->insertText(text);
        // Closes the undo group of this text, so a test's later undo does not take it back too.
        textViewOf(document)->breakUndoCoalescing();
    }
    settle();
    return document;
}

Vx5TextView *ToolbarFixture::textViewOf(Vx5Document *document)
{
    return document->splitView()->firstTextView();
}

Vx6Toolbar *ToolbarFixture::toolbarOf(Vx5Document *document)
{
    return document->windowController()->docToolbar();
}

void ToolbarFixture::useItems(const QStringList &identifiers)
{
    Vx6ToolbarConfiguration(platform::UserDefaults::standard()).setItemIdentifiers(identifiers);
}

void ToolbarFixture::chooseMenuItem(Vx5Document *document, int tag)
{
    QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
    ASSERT_TRUE(action) << tag;
    // A disabled item fails here and is not performed. ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_TRUE(Vx5MainMenu::validateItem(action, document->windowController())) << tag;
    Vx5MainMenu::performItem(action, document->windowController());
}

void ToolbarFixture::runLazyUpdate(Vx5Document *document)
{
    ASSERT_TRUE(eventually([document] { return !document->isLazyUpdatePending(); }));
}

bool ToolbarFixture::eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

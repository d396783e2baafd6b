// The document drawer as the user reaches it: the View menu's drawer commands open, switch and
// close it beside the text without narrowing the text; the information tab counts what the
// statistics counter counts; the pop-ups mark the document edited only on a change; the
// properties and the drawer's state go into the file's records.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"
#include "views/Vx5DocDrawerView.h"
#include "views/Vx5DocInfoView.h"
#include "views/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

using platform::Range;

namespace {

constexpr int kShowDrawer = 131200;
constexpr int kDocumentInfo = 131210;
constexpr int kBookmarks = 131220;
constexpr int kProperties = 131230;

class DocumentDrawer : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    }
    void TearDown() override
    {
        gShowFileDrawerAtRight = false;
        EditorFixture::TearDown();
    }
    Vx5Document *openText(const QString &name, const QByteArray &text)
    {
        Vx5Document *document = Vx5Document::openDocumentWithPath(makeFile(name, text), nullptr);
        EXPECT_TRUE(document && waitUntilOpened({document}));
        document->window()->show();
        return document;
    }
    static void choose(Vx5Document *document, int tag)
    {
        QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
        ASSERT_TRUE(action) << tag;
        ASSERT_TRUE(Vx5MainMenu::validateItem(action, document->windowController())) << tag;
        Vx5MainMenu::performItem(action, document->windowController());
    }
    static Vx5InfoDrawer *drawerOf(Vx5Document *document)
    {
        return document->windowController()->drawer(false);
    }
    static int textWidth(Vx5Document *document)
    {
        return document->window()->centralWidget()->width();
    }
    static Vx5DocInfoView *infoOf(Vx5Document *document)
    {
        return drawerOf(document)->drawerView()->infoView();
    }
    static bool eventually(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }
};

TEST_F(DocumentDrawer, OpensOppositeTheFileDrawerAndKeepsTheTextWidth)
{
    for (bool fileDrawerAtRight : {false, true}) {
        gShowFileDrawerAtRight = fileDrawerAtRight;
        Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
        QMainWindow *window = document->window();
        const int text = textWidth(document);
        const int windowWidth = window->width();
        choose(document, kShowDrawer);
        Vx5InfoDrawer *drawer = drawerOf(document);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
        EXPECT_EQ(window->dockWidgetArea(drawer),
                  fileDrawerAtRight ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea);
        EXPECT_EQ(textWidth(document), text);
        EXPECT_GT(window->width(), windowWidth);
        const QRect drawn = drawer->geometry();
        EXPECT_EQ(fileDrawerAtRight, drawn.right() < window->centralWidget()->geometry().left());
        choose(document, kShowDrawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Closed);
        EXPECT_EQ(window->width(), windowWidth);
        EXPECT_EQ(textWidth(document), text);
        window->close();
        settle();
    }
}

struct CommandCase
{
    int tag;
    int tab;
    int width;
};

TEST_F(DocumentDrawer, EachCommandOpensItsTabSwitchesToItOrClosesTheDrawer)
{
    const CommandCase cases[] = {
        {kDocumentInfo, 0, 260},
        {kBookmarks, 1, 260},
        {kProperties, 2, 236},
    };
    for (const CommandCase &c : cases) {
        Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
        choose(document, c.tag); // closed: opens on the tab
        Vx5InfoDrawer *drawer = drawerOf(document);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open) << c.tag;
        EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), c.tab);
        EXPECT_EQ(drawer->width(), c.width) << c.tag;
        choose(document, c.tag); // open on its tab: closes
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Closed) << c.tag;
        const int other = c.tag == kDocumentInfo ? kBookmarks : kDocumentInfo;
        choose(document, other);
        choose(document, c.tag); // open on another tab: switches
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
        EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), c.tab);
        document->window()->close();
        settle();
    }
}

TEST_F(DocumentDrawer, AnEmptyTextShowsZeroPercentAndZeros)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    choose(document, kDocumentInfo);
    Vx5DocInfoView *info = infoOf(document);
    EXPECT_TRUE(eventually([&] { return !info->isCalculating() && !info->requestToCalculate(); }));
    EXPECT_TRUE(eventually([&] { return info->entireField(0)->text() == QStringLiteral("0 %"); }));
    for (int row = 1; row < Vx5DocInfoView::kRowCount; ++row) {
        if (row == 4 && document->allowsNonContiguousLayout())
            continue;
        EXPECT_EQ(info->entireField(row)->text(), QStringLiteral("0")) << row;
        EXPECT_EQ(info->selectionField(row)->text(), QStringLiteral("0")) << row;
    }
}

TEST_F(DocumentDrawer, TheCountsEqualTheCounters)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "one two\nthree 四五 six\n\nend");
    Vx5TextView *view = document->splitView()->firstTextView();
    view->setSelectedRange(Range{4, 10});
    choose(document, kDocumentInfo);
    Vx5DocInfoView *info = infoOf(document);
    const Vx5TextStatistics counted = document->statistics();
    EXPECT_TRUE(eventually([&] {
        return info->entireField(3)->text() == QString::number(counted.wordsInDocument) &&
               info->selectionField(1)->text() == QString::number(10);
    }));
    const qsizetype length = document->textStorage()->length();
    EXPECT_EQ(info->entireField(1)->text(), QString::number(length));
    EXPECT_EQ(info->entireField(2)->text(), QString::number(counted.visiblesInDocument));
    EXPECT_EQ(info->selectionField(2)->text(), QString::number(counted.visiblesInSelection));
    EXPECT_EQ(info->selectionField(3)->text(), QString::number(counted.wordsInSelection));
    EXPECT_EQ(info->entireField(6)->text(), QString::number(counted.bytesInDocument));
    EXPECT_EQ(info->selectionField(6)->text(), QString::number(counted.bytesInSelection));
    EXPECT_EQ(info->selectionField(0)->text(), QStringLiteral("4"));
    EXPECT_EQ(info->entireField(5)->text(), QStringLiteral("4"));
    EXPECT_EQ(info->selectionField(5)->text(), QStringLiteral("2"));
    EXPECT_EQ(info->pathField()->text(), document->documentName());
}

TEST_F(DocumentDrawer, ThePopUpsMarkEditedOnlyOnAChange)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
    choose(document, kDocumentInfo);
    Vx5DocInfoView *info = infoOf(document);
    document->setDocumentEdited(false);
    QComboBox *endings = info->lineEndingMenu();
    ASSERT_TRUE(endings->isVisible());
    EXPECT_EQ(endings->currentIndex(), int(document->openLineEndings()) - 1);
    // Activating the shown item changes nothing.
    emit endings->activated(endings->currentIndex());
    EXPECT_FALSE(document->isDocumentEdited());
    endings->setFocus();
    QTest::keyClick(endings, Qt::Key_Up);
    EXPECT_EQ(document->openLineEndings(), quint32(endings->currentIndex() + 1));
    EXPECT_TRUE(document->isDocumentEdited());

    document->setDocumentEdited(false);
    EncodingPopUpButton *encodings = info->textEncodingMenu();
    emit encodings->activated(encodings->currentIndex());
    EXPECT_FALSE(document->isDocumentEdited());
    const quint32 before = document->openNSEncoding();
    encodings->setFocus();
    QTest::keyClick(encodings, encodings->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(document->openNSEncoding(), before);
    EXPECT_EQ(document->openNSEncoding(), encodings->selectedNSStringEncoding());
    EXPECT_TRUE(document->isDocumentEdited());
}

} // namespace

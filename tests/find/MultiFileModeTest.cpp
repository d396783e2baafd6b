// The find panel's multi-file box: the drawer comes and goes with it, the buttons that work on
// one document rest, Return presses Find All, and everything comes back when the box goes off
// or the panel closes.
#include "FindTestSupport.h"

#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/Vx5MultiFileDrawerView.h"
#include "views/DrawerDock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class MultiFileMode : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        Vx5FindPanelController::installPanelLoader();
        setOptionWord(0x1); // ignore case; the scope is the selection
        m_panel = Vx5FindPanelController::findPanel(&finder());
        ASSERT_TRUE(m_panel);
        m_panel->makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel));
    }

    void TearDown() override
    {
        Vx5TextFinder::setPanelLoader({});
        FindFixture::TearDown();
    }

    void clickBox()
    {
        QCheckBox *box = m_panel->multiFileChkBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    // What the user sees of the mode: box, drawer, titles, enabled one-document buttons, scope.
    struct Seen
    {
        bool box, drawer;
        QString findAll, replaceAll;
        bool findNext, replace, replaceAndFind, scope;
        int scopeRow;
    };
    Seen seen() const
    {
        Vx5TextFinderPanel *p = m_panel;
        const QList<QAbstractButton *> rows = p->replaceAllScopeMatrix()->buttons();
        return {p->multiFileChkBox()->isChecked(),
                p->multiFileDrawer()->isVisible(),
                p->findAllButton()->text(),
                p->replaceAllButton()->text(),
                p->findNextButton()->isEnabled(),
                p->replaceButton()->isEnabled(),
                p->replaceAndFindButton()->isEnabled(),
                rows.first()->isEnabled() && rows.last()->isEnabled(),
                p->replaceAllScopeMatrix()->checkedId() == kWholeTextScopeTag ? 0 : 1};
    }
    void expectMultiFile(bool on)
    {
        const Seen now = seen();
        EXPECT_EQ(now.box, on);
        EXPECT_EQ(now.drawer, on);
        EXPECT_EQ(now.findAll, on ? "Multi-File Find" : "Find All in Selection");
        EXPECT_EQ(now.replaceAll, on ? "Multi-File Replace" : "Replace All in Selection");
        EXPECT_EQ(now.findNext, !on);
        EXPECT_EQ(now.replace, !on);
        EXPECT_EQ(now.replaceAndFind, !on);
        EXPECT_EQ(now.scope, !on);
        EXPECT_EQ(now.scopeRow, on ? 0 : 1);
    }
    // Which button Return in the find field presses.
    QString returnPresses()
    {
        QSignalSpy findNext(m_panel->findNextButton(), &QPushButton::clicked);
        QSignalSpy findAll(m_panel->findAllButton(), &QPushButton::clicked);
        QTest::keyClick(m_panel->findTextField(), Qt::Key_Return);
        if (findAll.count() == 1 && findNext.isEmpty())
            return QStringLiteral("Find All");
        if (findNext.count() == 1 && findAll.isEmpty())
            return QStringLiteral("Find Next");
        return QStringLiteral("?");
    }

    Vx5TextFinderPanel *m_panel = nullptr;
};

TEST_F(MultiFileMode, TheBoxTurnsThePanelToFilesAndBack)
{
    openDocument(QStringLiteral("text"));
    m_panel->makeKeyAndOrderFront();
    expectMultiFile(false);
    const int narrow = m_panel->width();

    clickBox();
    expectMultiFile(true);
    EXPECT_GT(m_panel->width(), narrow); // the drawer widens the panel, not the fields shrink
    EXPECT_EQ(returnPresses(), QStringLiteral("Find All"));

    clickBox();
    expectMultiFile(false);
    EXPECT_EQ(m_panel->width(), narrow);
    EXPECT_EQ(returnPresses(), QStringLiteral("Find Next"));
}

TEST_F(MultiFileMode, TheScopeTheUserHadComesBack)
{
    m_panel->replaceAllScopeMatrix()->button(kWholeTextScopeTag)->click();
    ASSERT_EQ(m_panel->findAllButton()->text(), QStringLiteral("Find All in Document"));
    clickBox();
    EXPECT_EQ(m_panel->findAllButton()->text(), QStringLiteral("Multi-File Find"));
    clickBox();
    EXPECT_EQ(m_panel->replaceAllScopeMatrix()->checkedId(), kWholeTextScopeTag);
    EXPECT_EQ(m_panel->findAllButton()->text(), QStringLiteral("Find All in Document"));
    EXPECT_TRUE(m_panel->replaceAllScopeMatrix()->button(kWholeTextScopeTag)->isEnabled());
}

TEST_F(MultiFileMode, ClosingThePanelClosesTheDrawerAndOnlyMakeKeyBringsItBack)
{
    clickBox();
    m_panel->close();
    EXPECT_FALSE(m_panel->isVisible());
    EXPECT_EQ(m_panel->drawerState(), DrawerDock::Open);
    // Hidden with the drawer, the panel no longer claims a multi-file run.
    EXPECT_FALSE(m_panel->multiFileChkBox()->isChecked());
    EXPECT_EQ(m_panel->findAllButton()->text(), QStringLiteral("Find All in Selection"));

    sounds.clear();
    m_panel->orderFront();
    EXPECT_EQ(sounds, QStringList{QStringLiteral("beep")});
    expectMultiFile(false);

    m_panel->makeKeyAndOrderFront();
    expectMultiFile(true);
    EXPECT_EQ(m_panel->drawerState(), DrawerDock::Closed);

    // Closed with the drawer shut, the panel comes back without it.
    clickBox();
    m_panel->close();
    m_panel->makeKeyAndOrderFront();
    expectMultiFile(false);
}

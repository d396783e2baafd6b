// The Window menu's tiling items and the cascade of new windows, with six document windows:
// every window lands with its frame (title bar and borders) on the screen's available area, and
// tiled frames sit side by side without covering one another's title bars.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QMenuBar>
#include <QScreen>
#include <QTest>

namespace {
// Used when a row of the table gives no window count of its own; the tile-all rows for six windows
// also use it as their placed count.
constexpr int kWindows = 6;

// An aggregate, so a row may stop after three values and gets six windows with one document each.
// The value placed must not exceed windows, because the test indexes the window list with it. The
// last row means five windows with two documents each, ten documents in total.
struct Arrangement
{
    const char *label;
    int tag;    // the Window menu item; 0 for the cascade of new windows alone
    int placed; // how many windows the item places, the front ones first
    int windows = kWindows;
    int tabs = 1; // documents in each window
};

// GoogleTest finds this overload through the argument's namespace and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Arrangement &arrangement, std::ostream *out)
{
    *out << arrangement.label;
}

const Arrangement arrangements[] = {
    {"cascadeOfNewWindows", 0, 0},
    {"tileTwoHorizontally", menutag::window::tileTwoWindowsHorizontally, 2},
    {"tileTwoVertically", menutag::window::tileTwoWindowsVertically, 2},
    {"tileAllHorizontally", menutag::window::tileAllWindowsHorizontally, kWindows},
    {"tileAllVertically", menutag::window::tileAllWindowsVertically, kWindows},
    {"tileAllOfTenHorizontally", menutag::window::tileAllWindowsHorizontally, 10, 10},
    {"tileAllOfTenVertically", menutag::window::tileAllWindowsVertically, 10, 10},
    {"tileAllOfFiveWindowsOfTwoTabs", menutag::window::tileAllWindowsHorizontally, 5, 5, 2},
};

QString describe(const QRect &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}
} // namespace

class WindowTiling : public EditorFixture, public ::testing::WithParamInterface<Arrangement>
{
};

TEST_P(WindowTiling, EveryTitleBarStaysOnTheScreen)
{
    for (int i = 0; i < GetParam().windows; ++i) {
        // No controller is passed here, so each pass is expected to open a window of its own; the
        // count check after the loop confirms it.
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document);
        // Counting starts at 1 because the first document already fills one tab. With tabs at 2
        // the body runs once, and with 1 not at all.
        for (int tab = 1; tab < GetParam().tabs; ++tab)
            ASSERT_TRUE(Vx5Document::openUntitled(false, document->window()->windowController()));
        document->window()->show();
        // A window's frame is known only once the window system has shown it, so geometry read
        // earlier could lack the title bar.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(document->window()));
    }
    // Taken before the menu item runs, so index 0 is the window that was in front when the item
    // was chosen.
    const QList<Vx6TabbedWindow *> windows = Vx6TabbedWindow::orderedWindows();
    ASSERT_EQ(windows.size(), GetParam().windows);
    Vx6TabbedWindow *front = windows.first();
    // Without frames the title bar height would come out as 0 and the checks below would prove
    // nothing.
    ASSERT_NE(front->frameGeometry(), front->geometry()) << "the platform draws no frames";
    if (GetParam().tag != 0) {
        QAction *item = Vx5MainMenu::actionWithTag(front->menuBar(), GetParam().tag);
        ASSERT_TRUE(item);
        Vx5MainMenu::performItem(item, front->windowController());
    }
    settle();

    const QRect available = front->screen()->availableGeometry();
    // The height of the title bar is the gap between frame top and content top: a frame at 25 with
    // content at 53 gives 28. It is measured on the front window and used for the others.
    const int titleBar = front->geometry().top() - front->frameGeometry().top();
    for (Vx6TabbedWindow *window : windows) {
        const QRect frame = window->frameGeometry();
        const QRect titleBarArea(frame.topLeft(), QSize(frame.width(), titleBar));
        // Sideways it is enough that part of the title bar shows, but vertically the whole bar
        // must fit. QRect::bottom() is top + height - 1, so an area of 0 to 999 with a 28 pixel
        // bar allows frame tops from 0 to 971.
        EXPECT_TRUE(available.intersects(titleBarArea) && frame.top() >= available.top() &&
                    frame.top() + titleBar <= available.bottom())
            << qPrintable(window->windowTitle()) << " " << qPrintable(describe(frame));
    }
    // The cascade row places 0 windows, so it skips these stricter checks on the corner and the
    // overlaps.
    for (int i = 0; i < GetParam().placed; ++i) {
        const QRect frame = windows[i]->frameGeometry();
        EXPECT_TRUE(available.contains(frame.topLeft()))
            << i << " " << qPrintable(describe(frame)) << " on " << qPrintable(describe(available));
        for (int j = i + 1; j < GetParam().placed; ++j) {
            // A title bar covered by another window is as lost as one off the screen.
            const QRect other = windows[j]->frameGeometry();
            const QRect otherTitleBar(other.topLeft(), QSize(other.width(), titleBar));
            const QRect titleBarArea(frame.topLeft(), QSize(frame.width(), titleBar));
            // Each pair is visited once, so both directions are tested here. Frames may still
            // overlap below their title bars.
            EXPECT_FALSE(frame.intersects(otherTitleBar) || other.intersects(titleBarArea))
                << i << " " << qPrintable(describe(frame)) << " and " << j << " "
                << qPrintable(describe(other));
        }
    }
    if (GetParam().tag == menutag::window::tileAllWindowsHorizontally) {
        int lowest = 0;
        for (int i = 0; i < GetParam().placed; ++i)
            lowest = std::max(lowest, windows[i]->frameGeometry().bottom());
        // The lowest tile may end up to 12 pixels above the bottom of the area: with a bottom of
        // 999, a value of 987 passes and 986 fails.
        EXPECT_GE(lowest, available.bottom() - 12) << "the tiles share the whole height";
    }
}

// The label becomes the last part of the test's name, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(WindowMenu, WindowTiling, ::testing::ValuesIn(arrangements),
                         [](const auto &info) { return std::string(info.param.label); });

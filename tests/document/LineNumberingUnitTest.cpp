// View ▸ Line Numbers ▸ Line and Paragraph as the user switches them: every pane's number strip
// (split panes too) redraws in the new unit at once, in both directions, without an edit.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kUnitLine = menutag::view::lineNumberUnitLine;
constexpr int kUnitParagraph = menutag::view::lineNumberUnitParagraph;

// The labels of a strip: bands of rows holding ink, a few rows apart at most (stray
// antialiasing joins its label), with their extent.
struct Label
{
    int top, bottom, left, right;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

QVector<Label> labelsOf(Vx5SingleTextView *pane)
{
    Vx5NumberScrollView *strip = pane->numberScrollView();
    strip->repaint();
    const QImage image = strip->grab().toImage();
    constexpr int joiningGap = 6;
    QVector<Label> labels;
    int lastInk = -joiningGap - 1;
    for (int y = 1; y < image.height() - 1; ++y) { // the frame left out
        int left = -1, right = -1;
        for (int x = 1; x < image.width() - 2; ++x) { // the frame and the focus line left out
            if (qGray(image.pixel(x, y)) < 170) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (left < 0)
            continue;
        if (y - lastInk > joiningGap)
            labels.append(Label{y, y, left, right});
        labels.last().bottom = y;
        labels.last().left = std::min(labels.last().left, left);
        labels.last().right = std::max(labels.last().right, right);
        lastInk = y;
    }
    // A label the strip's end cuts off is neither a number nor a dot.
    if (!labels.isEmpty() && labels.last().bottom >= image.height() - 3)
        labels.removeLast();
    return labels;
}

// The "." of a line that continues its paragraph: a speck, lower and smaller than a digit.
int dots(const QVector<Label> &labels)
{
    return int(std::count_if(labels.cbegin(), labels.cend(), [](const Label &label) {
        return label.height() <= 3 && label.width() <= 3;
    }));
}

struct UnitCase
{
    const char *name;
    int openedIn;       // the unit the document opens with (Vx5LineNumberUnit)
    bool nonContiguous; // Vx5NonContiguousLayout
    int panes;
};

void PrintTo(const UnitCase &row, std::ostream *out)
{
    *out << row.name;
}

const UnitCase unitCases[] = {
    {"FromParagraphsOnePane", 1, true, 1}, {"FromParagraphsSplitPanes", 1, true, 2},
    {"FromLinesOnePane", 0, true, 1},      {"FromLinesSplitPanes", 0, true, 2},
    {"ContiguousSplitPanes", 1, false, 2},
};

class LineNumberingUnit : public EditorFixture, public ::testing::WithParamInterface<UnitCase>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5PlainText"), true);
        defaults.setString(QStringLiteral("Vx5PlainFontName"), QStringLiteral("DejaVu Sans"));
        defaults.setDouble(QStringLiteral("Vx5PlainFontSize"), 18.0);
        defaults.setInteger(QStringLiteral("Vx5DocWidthType"), 1); // follows the window
        defaults.setBool(QStringLiteral("Vx5ShowLineNumber"), true);
    }

    Vx5Document *openWrappedText(const UnitCase &row)
    {
        auto &defaults = platform::UserDefaults::standard();
        defaults.setInteger(QStringLiteral("Vx5LineNumberUnit"), row.openedIn);
        defaults.setInteger(QStringLiteral("Vx5NonContiguousLayout"), row.nonContiguous ? 1 : 0);
        const QString text = QStringLiteral("first\n") +
                             QStringLiteral("a long paragraph that wraps ").repeated(6) +
                             QStringLiteral("\nthird\nfourth\n");
        const QString path = makeFile(QStringLiteral("wrapped.txt"), text.toUtf8());
        Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
        if (!document || !waitUntilOpened({document}))
            return nullptr;
        document->window()->resize(520, 700);
        document->window()->show();
        document->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(document->window()))
            return nullptr;
        eventloopwaits::queuedEventsHandled();
        for (int pane = 1; pane < row.panes; ++pane) {
            QList<Vx5SingleTextView *> panes = document->splitView()->textViewArray();
            QTest::mouseClick(panes.last()->textScrollView()->splitButton(), Qt::LeftButton);
            EXPECT_TRUE(eventually(
                [&] { return document->splitView()->textViewArray().size() > panes.size(); }));
        }
        // Every strip numbers the lines in sight once it has been laid out.
        EXPECT_TRUE(eventually([&] {
            const QList<Vx5SingleTextView *> shown = document->splitView()->textViewArray();
            return std::all_of(shown.begin(), shown.end(),
                               [](Vx5SingleTextView *pane) { return !labelsOf(pane).isEmpty(); });
        }));
        eventloopwaits::queuedEventsHandled();
        return document;
    }

    static QList<Vx5SingleTextView *> panes(Vx5Document *document)
    {
        return document->splitView()->textViewArray();
    }

    // Chooses the unit from the View menu and lets the events of that choice (not any timer)
    // run.
    static void chooseUnit(Vx5Document *document, int tag)
    {
        ASSERT_TRUE(menudriving::choose(document, tag)) << tag;
        QApplication::processEvents();
    }
};

} // namespace

TEST_P(LineNumberingUnit, EveryStripRedrawsInTheChosenUnitAtOnce)
{
    const UnitCase &row = GetParam();
    Vx5Document *document = openWrappedText(row);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(panes(document).size(), row.panes);
    // Four paragraphs, the second wrapped over several lines, all in sight of the first pane.
    const QVector<Label> opened = labelsOf(panes(document).first());
    ASSERT_GE(opened.size(), 6);
    const int wrappedLines = int(opened.size()) - 4;

    for (int round = 0; round < 2; ++round) {
        chooseUnit(document, kUnitLine);
        EXPECT_EQ(document->lineNumberUnit(), 0);
        QVector<int> lines;
        for (Vx5SingleTextView *pane : panes(document)) {
            const QVector<Label> labels = labelsOf(pane);
            lines.append(int(labels.size()));
            EXPECT_GE(labels.size(), 6) << "round " << round << ", a number for every line";
            EXPECT_EQ(dots(labels), 0) << "round " << round;
        }
        chooseUnit(document, kUnitParagraph);
        EXPECT_EQ(document->lineNumberUnit(), 1);
        for (qsizetype pane = 0; pane < panes(document).size(); ++pane) {
            const QVector<Label> labels = labelsOf(panes(document).at(pane));
            EXPECT_EQ(labels.size(), lines.value(pane)) << "round " << round << ", pane " << pane;
            EXPECT_EQ(dots(labels), wrappedLines)
                << "round " << round << ", pane " << pane << ", a dot on each wrapped line";
        }
    }
    // And still so once the idle ticks have run (a later pane may have scrolled meanwhile).
    for (int tick = 0; tick < 3; ++tick) {
        for (Vx5SingleTextView *pane : panes(document))
            pane->textView()->spendTime();
        eventloopwaits::queuedEventsHandled();
    }
    EXPECT_EQ(dots(labelsOf(panes(document).first())), wrappedLines);
}

INSTANTIATE_TEST_SUITE_P(ViewMenu, LineNumberingUnit, ::testing::ValuesIn(unitCases),
                         [](const auto &info) { return std::string(info.param.name); });

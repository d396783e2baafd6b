// How the text view scrolls a range into view (a line just outside comes in with a line of
// room; anything else the plain way, laying out no more than the target needs) and the frame it
// gives the text: whole points and room after the document's end.
#include "SplitViewTestSupport.h"

#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using platform::Range;

namespace {

// Ends with a LF, so the layout has one more, empty line after the last number.
QString numberedLines(int count)
{
    QString text;
    for (int line = 1; line <= count; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    return text;
}

// The line of a character in bounds coordinates (the visible rect's coordinates).
QRectF lineOf(Vx5TextView *view, qsizetype character)
{
    // Line rectangles come in container coordinates, and only the vertical inset is added because
    // the tests compare heights. The character index is passed as a glyph index, which relies on
    // the two agreeing for the text used here.
    return view->layoutManager()->lineFragmentRectForGlyphAtIndex(character).translated(
        0, view->textContainerInset().height());
}

// The first character of the last line that is wholly in view.
qsizetype lastWholeLine(Vx5TextView *view, const QString &text)
{
    const QRectF visible = view->geometry().visibleRect();
    qsizetype found = 0;
    // Goes from line start to line start until one reaches below the visible bottom. Callers pass
    // texts taller than the view, so the break is what ends the search.
    for (qsizetype start = 0; start < text.size(); start = text.indexOf('\n', start) + 1) {
        if (lineOf(view, start).bottom() > visible.bottom())
            break;
        found = start;
    }
    return found;
}

// Sets the margin for one test. The standard defaults are shared by the whole process, so the
// destructor removes the key, leaving it absent rather than at an earlier value.
class MarginDefault
{
public:
    explicit MarginDefault(double value)
    {
        platform::UserDefaults::standard().setDouble(key, value);
    }
    ~MarginDefault() { platform::UserDefaults::standard().removeObject(key); }
    inline static const QString key = QStringLiteral("Vx5_MarginForDocumentEnd");
};

TEST(Vx5TextViewScrolling, TheLineJustBelowComesInWithOneLineOfRoom)
{
    const QString text = numberedLines(300);
    SplitViewWindow window(text);
    Vx5TextView *view = window.textView();
    const qsizetype last = lastWholeLine(view, text);
    view->setSelectedRange(Range{last, 0});
    const int before = view->verticalScrollBar()->value();
    QTest::keyClick(view, Qt::Key_Down);
    const qsizetype below = text.indexOf('\n', last) + 1;
    ASSERT_EQ(view->selectedRange().location, below);
    const QRectF line = lineOf(view, below);
    const QRectF visible = view->geometry().visibleRect();
    EXPECT_NEAR(visible.bottom() - line.bottom(), line.height(), 1.0);
    // The old lower edge is before plus the visible height. If that is 400 and the new line, 15
    // high, ends at 410, the view must move to 425, a distance of 25.
    EXPECT_NEAR(view->verticalScrollBar()->value() - before,
                line.bottom() + line.height() - (before + visible.height()), 1.0);
    // Tells the two ways of scrolling apart: bringing the line just into view would move by at
    // most one line height, because the line above it was already wholly visible.
    EXPECT_GT(view->verticalScrollBar()->value() - before, line.height());
}

TEST(Vx5TextViewScrolling, AFartherTargetOrTheTextEndScrollsThePlainWay)
{
    struct Row
    {
        const char *tag;
        int linesBelow; // below the last line wholly in view; -1: the text's end
    };
    for (const Row &row : {Row{"far below", 60}, Row{"text end", -1}}) {
        const QString text = numberedLines(300) + QStringLiteral("last");
        SplitViewWindow window(text);
        Vx5TextView *view = window.textView();
        qsizetype target = lastWholeLine(view, text);
        // Steps down from the last whole line. For the row with -1 the loop does not run and the
        // target is set below.
        for (int line = 0; line < row.linesBelow; ++line)
            target = text.indexOf('\n', target) + 1;
        if (row.linesBelow < 0) {
            // Only just below the view, so the margin rule would otherwise take it.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->scrollRangeToVisibleOriginal(Range{text.indexOf("line 250"), 0});
            target = text.size();
        }
        view->setSelectedRange(Range{target, 0});
        view->scrollRangeToVisible(view->selectedRange());
        const QRectF caret =
            view->insertionPointRect(target).translated(0, view->textContainerInset().height());
        const QRectF visible = view->geometry().visibleRect();
        EXPECT_LE(caret.bottom(), visible.bottom() + 0.5) << row.tag;
        // The caret must end less than its own height from the lower edge. The one-line margin
        // would leave more room than that and fail here.
        EXPECT_GT(caret.bottom(), visible.bottom() - caret.height())
            << row.tag << ": just in, no room";
    }
}

TEST(Vx5TextViewScrolling, UnderNonContiguousLayoutAFarTargetLeavesTheTextBeforeItUnlaid)
{
    FakeDocument document;
    document.nonContiguous = true;
    const QString text = numberedLines(20000);
    SplitViewWindow window(text, &document);
    Vx5TextView *view = window.textView();
    // Building the window may already have laid out lines. Dropping them, with background layout
    // off, makes the count below reflect what this scroll needed.
    view->layoutManager()->setBackgroundLayoutEnabled(false);
    view->layoutManager()->invalidateAllLayout();
    const qsizetype target = text.indexOf(QStringLiteral("line 19000\n"));
    view->setSelectedRange(Range{target, 0});
    view->scrollRangeToVisible(view->selectedRange());
    // Laying out everything before the target would take about 19000 lines, far over this limit.
    EXPECT_LT(view->layoutManager()->numberOfLaidLines(), 2000);
    const QRectF caret =
        view->insertionPointRect(target).translated(0, view->textContainerInset().height());
    EXPECT_TRUE(view->geometry().visibleRect().contains(caret.center()));
}

TEST(Vx5TextViewScrolling, TheFrameHasRoomBelowTheTextEnd)
{
    MarginDefault margin(0.5);
    const QString text = numberedLines(300);
    SplitViewWindow window(text);
    Vx5TextView *view = window.textView();
    // Makes the view read the margin; the geometry is then brought up to date before it is
    // compared.
    view->didPrefChanged();
    view->updateGeometryModel();
    const platform::TextViewGeometry &geometry = view->geometry();
    const qreal textHeight = (view->layoutManager()->usedRectForTextContainer().height() +
                              2 * view->textContainerInset().height()) /
                             view->scaleFactor();
    const qreal clip = geometry.viewportSize().height();
    // Text height and margin are cut to whole points separately. With 4210.7 and 200.5 the frame
    // is 4410, whereas cutting their sum would give 4411.
    EXPECT_EQ(geometry.frame().height(), std::trunc(textHeight) + std::trunc(clip * 0.5));
    EXPECT_EQ(view->verticalScrollBar()->maximum(), int(geometry.frame().height() - clip));
    // Scrolled to the end, the empty line after the final LF (and the inset below it) stands
    // half a view above the bottom.
    view->doCommandBySelector(QStringLiteral("scrollToEndOfDocument"));
    const QRectF lastLine = lineOf(view, text.size() - 2);
    EXPECT_NEAR(geometry.visibleRect().bottom() - lastLine.bottom() - lastLine.height(),
                clip * 0.5 + view->textContainerInset().height(), 1.0);
}

TEST(Vx5TextViewScrolling, AShortTextGetsNoMarginAndFramesAreWholePoints)
{
    MarginDefault margin(0.5);
    SplitViewWindow window(QStringLiteral("short\n"));
    Vx5TextView *view = window.textView();
    view->didPrefChanged();
    // A reference, so the checks after the scale change and the edit read the updated geometry.
    const platform::TextViewGeometry &geometry = view->geometry();
    // A text that fits gets no margin: the frame is exactly the viewport's height and there is
    // nothing to scroll.
    EXPECT_EQ(geometry.frame().height(), geometry.viewportSize().height());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    // A scale of 1.3 makes fractional sizes likely, so the whole-point checks below have something
    // to catch.
    window.textView()->setScaleFactor(1.3);
    window.textView()->textStorage()->replaceCharacters(Range{0, 0}, numberedLines(97));
    window.settle();
    const QRectF frame = geometry.frame();
    EXPECT_EQ(frame.width(), std::trunc(frame.width()));
    EXPECT_EQ(frame.height(), std::trunc(frame.height()));
    view->scrollRangeToVisible(Range{window.textView()->string().indexOf("line 60"), 0});
    const QPointF offset = geometry.scrollOffset();
    EXPECT_EQ(offset.y(), std::trunc(offset.y()));
    // An offset of 0 would pass the check above without any scrolling, so the view must really
    // have moved.
    EXPECT_GT(offset.y(), 0);
}

} // namespace

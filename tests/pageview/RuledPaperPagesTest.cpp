// Ruled paper on the pages as the user sets it (Format ▸ Ruled Paper, the sheet's Set) and sees
// it: rules down to the bottom of the text area, and boxes holding one character each with
// the text centred in its row of boxes, for horizontal and vertical text.
#include "document/Vx5Document.h"
#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5SheetController.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "pageview/Vx6RuledPaper.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"

#include "PageViewFixture.h"
#include "RuledPaperInk.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>

namespace {

// Each line is nine full-width characters and a line break, so the six boxes a test looks at along
// a row all lie within one line's text.
QString squareFillingLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("原稿用紙の升目に字\n");
    return text;
}

class RuledPaperPages : public PageViewFixture
{
protected:
    // The responder is static state shared by all tests. A failed ASSERT in useRuledPaper returns
    // before its own reset, so it is cleared here too, or the next test's dialogs would still be
    // answered by it.
    void TearDown() override
    {
        Vx5SheetController::setResponder(nullptr);
        PageViewFixture::TearDown();
    }

    // Format ▸ Ruled Paper, the paper switched on with the type, Set.
    static void useRuledPaper(Vx5Document *document, int type)
    {
        Vx5SheetController::setResponder([type](QDialog *dialog) {
            if (auto *ruled = qobject_cast<Vx5RuledPaperSheet *>(dialog)) {
                // click() toggles, so it is sent only when the box is off; on paper already in use
                // it would switch the rules off.
                if (!ruled->useCheckBox()->isChecked())
                    ruled->useCheckBox()->click();
                ruled->paperTypePopup()->setCurrentIndex(type);
                // Qt emits activated only for a choice made by the user, not for setCurrentIndex,
                // so the signal is sent by hand after the index is in place.
                emit ruled->paperTypePopup()->activated(type);
                ruled->setClicked();
            }
        });
        ASSERT_TRUE(menudriving::choose(document, menutag::format::ruledPaper));
        eventloopwaits::queuedEventsHandled();
        Vx5SheetController::setResponder(nullptr);
        ASSERT_TRUE(document->ruledPaper().drawRuledPaper());
    }
};

TEST_F(RuledPaperPages, FittedRulesReachTheBottomOfTheTextArea)
{
    Vx5Document *document = openInPageView(squareFillingLines(80).toUtf8());
    ASSERT_TRUE(document && document->pageStrip());
    useRuledPaper(document, Vx6RuledPaper::Lines);
    const QRectF text = document->pageStrip()->documentRectForPageNumber(0);
    const double pitch = document->ruledPaper().rowPitchWithVerticalFlag(false);
    // The strip is two pitches high, so rules one pitch apart must cross it wherever the last one
    // falls.
    const QRectF bottom(text.left(), text.bottom() - 2 * pitch, text.width(), 2 * pitch);
    const QList<int> rules = ruledpaperink::rulesAcross(shotOf(document, bottom));
    ASSERT_FALSE(rules.isEmpty()) << "no rules in the last two rows' height";
    // Adding the strip's top turns a picture row into a page position. A whole further row would
    // fit below a last rule that failed this; the 1 allows for pixel rounding.
    EXPECT_GT(bottom.top() + rules.last(), text.bottom() - pitch - 1);
}

struct BoxesCase
{
    const char *name;
    bool vertical;
};

// The fixture base is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RuledPaperBoxes : public RuledPaperPages, public ::testing::WithParamInterface<BoxesCase>
{
};

TEST_P(RuledPaperBoxes, HoldOneCharacterEachWithTheTextCentredInTheRow)
{
    Vx5Document *document = openInPageView(squareFillingLines(12).toUtf8());
    ASSERT_TRUE(document && document->pageStrip());
    // The direction is changed before the paper is set and before anything is measured, since
    // pitch, box size and page rectangle are all read for the final layout.
    if (GetParam().vertical) {
        ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
        eventloopwaits::queuedEventsHandled();
    }
    useRuledPaper(document, Vx6RuledPaper::Boxes);
    const Vx6RuledPaper paper = document->ruledPaper();
    const bool vertical = GetParam().vertical;
    const double pitch = paper.rowPitchWithVerticalFlag(vertical);
    const double box = paper.cellSizeWithVerticalFlag(vertical).width();
    const QRectF text = document->pageStrip()->documentRectForPageNumber(0);
    // The first three rows, six boxes along.
    const QRectF start =
        vertical ? QRectF(text.right() - 3 * pitch, text.top() - 4, 3 * pitch + 4, 6 * box + 12)
                 : QRectF(text.left() - 4, text.top() - 4, 6 * box + 12, 3 * pitch + 4);
    // Both rectangles begin 4 units outside the corner where the first row starts, so its outer
    // rules are not cut off, and end 8 units past six box widths.
    const QImage turned = ruledpaperink::rowsLeftToRight(shotOf(document, start), vertical);
    ruledpaperink::expectOneCharacterInEachBox(turned, box, 1);
}

const BoxesCase boxesCases[] = {
    {"horizontal", false},
    {"vertical", true},
};

INSTANTIATE_TEST_SUITE_P(Table, RuledPaperBoxes, ::testing::ValuesIn(boxesCases),
                         vxtest::RowNameField());

} // namespace

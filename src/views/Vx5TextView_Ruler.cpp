/*
 * Creates the text view's ruler when first needed and keeps it in step with the layout, the
 * selection and the text. ensureRulerView picks the orientation from the document and replaces a
 * ruler that no longer fits; placeRuler then reserves room for it in the viewport margins, on the
 * left for a vertical ruler and on top for a horizontal one. The unit and the m_usesRuler flag
 * live in the view, so they outlast a replaced ruler. Showing can be put off through
 * m_rulerVisibleRequest, while hiding takes effect at once.
 */
#include "views/Vx5TextView.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "views/EditingViewDocument.h"
#include "views/Vx5RulerView.h"
#include "views/Vx5TextScrollView.h"

namespace {
constexpr qreal horizontalMarkerThickness = 12;
constexpr qreal verticalMarkerThickness = 15;
} // namespace

Vx5RulerView *Vx5TextView::ensureRulerView()
{
    EditingViewDocument *doc = document();
    const Qt::Orientation orientation =
        doc && doc->verticalLayoutFlag() ? Qt::Vertical : Qt::Horizontal;
    if (m_rulerView && m_rulerView->orientation() != orientation) {
        // The layout turned: the ruler moves to the other edge, shown again by the tick.
        m_rulerVisibleRequest = m_rulerVisibleRequest || !m_rulerView->isHidden();
        delete m_rulerView;
        // The old ruler's room is on the edge it has just left; placeRuler reserves the new one.
        setViewportMargins(0, 0, 0, 0);
    }
    if (m_rulerView)
        return m_rulerView;
    auto *ruler = new Vx5RulerView(this, orientation);
    m_rulerView = ruler;
    ruler->setMeasurementUnit(m_rulerUnit);
    ruler->setOriginOffset(textContainer() ? textContainer()->lineFragmentPadding() : 0);
    connect(ruler, &Vx5RulerView::thicknessChanged, this, &Vx5TextView::placeRuler);
    // The ruler is the context object, so Qt drops these connections when it is deleted and a
    // replacement does not cause double updates.
    connect(this, &platform::TextViewBase::selectionChanged, ruler, [this] { updateRuler(); });
    connect(this, &platform::TextViewBase::textChanged, ruler, [this] { updateRuler(); });
    // The function holds this very ruler, so it has to be installed again for each new one.
    setRulerLineMover(
        [ruler](qreal from, qreal to) { ruler->moveRulerlineFromLocation(from, to); });
    return ruler;
}

void Vx5TextView::placeRuler()
{
    // isHidden() stays false for a shown ruler whose window is not yet on screen, where
    // isVisible() would say no and leave it without room.
    const bool shown = m_rulerView && !m_rulerView->isHidden();
    const int thickness = shown ? m_rulerView->requiredThickness() : 0;
    if (shown && m_rulerView->orientation() == Qt::Vertical)
        setViewportMargins(thickness, 0, 0, 0);
    else
        setViewportMargins(0, thickness, 0, 0);
    if (m_rulerView)
        m_rulerView->place();
}

void Vx5TextView::applyRulerVisible(bool visible)
{
    // Hiding does not create a ruler just to hide it.
    if (!m_rulerView && !visible)
        return;
    Vx5RulerView *ruler = ensureRulerView();
    // Visibility is set first because both calls below read it: placeRuler gives a hidden ruler no
    // margin, and updateRuler returns early for one.
    ruler->setVisible(visible);
    placeRuler();
    if (visible)
        updateRuler();
}

void Vx5TextView::setRulerVisibleLater(bool flag)
{
    // Also cancels a showing that is still waiting, which would otherwise bring the ruler back.
    if (!flag) {
        m_rulerVisibleRequest = false;
        setRulerVisible(false);
        return;
    }
    setFocus(Qt::OtherFocusReason);
    if (string().isEmpty()) {
        setRulerVisible(true);
        return;
    }
    // The idle tick shows it once the view is out of its edit batch.
    m_rulerVisibleRequest = true;
    if (m_textScrollView)
        m_textScrollView->setRulersVisible(true);
}

void Vx5TextView::setUsesRuler(bool flag)
{
    EditingViewDocument *doc = document();
    if (doc && doc->verticalLayoutFlag()) {
        setUsesVerticalRuler(flag);
        return;
    }
    // updateRuler hands over the caret's paragraph style only while this is set.
    m_usesRuler = flag;
    Vx5RulerView *ruler = ensureRulerView();
    ruler->setAccessoryView(flag);
    ruler->setReservedThicknessForMarkers(flag ? horizontalMarkerThickness : 0);
    ruler->setReservedThicknessForAccessoryView(0);
    ruler->setOriginOffset(textContainer() ? textContainer()->lineFragmentPadding() : 0);
    ruler->invalidateHashMarks();
    updateRuler();
}

void Vx5TextView::setUsesVerticalRuler(bool flag)
{
    m_usesRuler = flag;
    Vx5RulerView *ruler = ensureRulerView();
    ruler->setAccessoryView(false);
    ruler->setReservedThicknessForMarkers(flag ? verticalMarkerThickness : 0);
    ruler->setReservedThicknessForAccessoryView(0);
    ruler->setOriginOffset(textContainer() ? textContainer()->lineFragmentPadding() : 0);
    ruler->invalidateHashMarks();
}

void Vx5TextView::setRulerUnit(int unit)
{
    // Units outside 0 to 3 are ignored. A valid one is kept even without a ruler, and
    // ensureRulerView applies it later.
    if (unit < 0 || unit > 3)
        return;
    m_rulerUnit = unit;
    if (m_rulerView)
        m_rulerView->setMeasurementUnit(unit);
}

void Vx5TextView::updateRuler()
{
    if (!m_rulerView || m_rulerView->isHidden())
        return;
    if (m_usesRuler && layoutManager())
        m_rulerView->setParagraphStyle(layoutManager()->paragraphStyleAt(selectedRange().location));
    m_rulerView->update();
}

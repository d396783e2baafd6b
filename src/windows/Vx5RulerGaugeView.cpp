/*
 * Puts the horizontal place of a character, taken from the focused text view's layout, into one
 * label and the ruler unit into another. updateLocation does this on each call; without a document
 * or a focused view both labels keep their last text.
 */
#include "windows/Vx5RulerGaugeView.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "host/EditorServices.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6WindowController.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

Vx5RulerGaugeView::Vx5RulerGaugeView(Vx6WindowController *windowController, QWidget *parent)
    : QWidget(parent), m_windowController(windowController), m_unitField(new QLabel(this)),
      m_valueField(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_valueField);
    layout->addWidget(m_unitField);
}

QString Vx5RulerGaugeView::valueText() const
{
    return m_valueField->text();
}

QString Vx5RulerGaugeView::unitText() const
{
    return m_unitField->text();
}

void Vx5RulerGaugeView::updateLocation(qsizetype index)
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    Vx5TextView *view =
        document && document->splitView() ? document->splitView()->focusTextView() : nullptr;
    if (!document || !view)
        return;
    platform::LayoutManager *layout = view->layoutManager();
    const qreal padding = layout->textContainer()
                              ? layout->textContainer()->lineFragmentPadding()
                              : platform::TextContainer::DefaultLineFragmentPadding;
    const qsizetype length = document->textStorage()->length();
    // The index may equal length, the place after the last character; beyond that it is clamped.
    // Empty text has no glyph to ask, so x is the padding.
    const qreal x =
        length > 0 ? layout->locationForGlyphAtIndex(std::clamp<qsizetype>(index, 0, length)).x()
                   : padding;
    // Keeps the unit within 0 to 3: 7 becomes 3 and -1 becomes 0.
    const int unit = std::clamp(document->rulerUnit(), 0, 3);
    m_valueField->setText(
        views::RulerGauge::valueText(x, padding, editorServices().unitConversionFactor(unit)));
    // With no label returned, the field keeps its text and the write count stays the same.
    if (const std::optional<QString> label =
            m_gauge.unitLabelFor(unit, document->rulerUnitName())) {
        m_unitField->setText(*label);
        ++m_unitLabelWrites;
    }
}

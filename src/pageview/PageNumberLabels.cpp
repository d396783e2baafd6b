/*
 * Builds the number texts and rectangles beside one page's lines. forPage() walks the page's line
 * fragments and, if they fall short of the page's line count, adds a label for the empty line
 * after the text.
 */
#include "pageview/PageNumberLabels.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

namespace pageview {

namespace {
// Indexes count from 0, labels from 1: index 0 gives "1:".
QString numbered(qsizetype index)
{
    return QStringLiteral("%1:").arg(index + 1);
}

// The empty line after a final line break (or of an empty text) starts a paragraph of its own.
PageNumberLabel lineAfterText(platform::LayoutManager *layoutManager, qreal top,
                              qsizetype &paragraph)
{
    const platform::TextStorage *storage = layoutManager->textStorage();
    const qsizetype length = storage ? storage->length() : 0;
    paragraph =
        length > 0 ? layoutManager->lineFragmentForGlyphAtIndex(length - 1).paragraph + 1 : 0;
    // Without an extra line rectangle, a one-unit-wide box of default line height at the page's
    // top stands in.
    const QRectF extra = layoutManager->extraLineFragmentRect();
    const QRectF rect =
        extra.isEmpty() ? QRectF(0, top, 1, layoutManager->defaultLineHeight()) : extra;
    return {QString(), rect};
}
} // namespace

QVector<PageNumberLabel> PageNumberLabels::forPage(platform::LayoutManager *layoutManager,
                                                   const platform::PageFlow::Page &page, int mode)
{
    QVector<PageNumberLabel> labels;
    // Matches no paragraph, so a page's first label in paragraph mode is a number even when the
    // paragraph began on an earlier page.
    qsizetype previousParagraph = -1;
    const auto add = [&](const QRectF &rect, qsizetype paragraph) {
        QString text;
        // labels.size() is read before the append: with firstLine 40, the page's first label is
        // "41:".
        if (mode == Lines)
            text = numbered(page.firstLine + labels.size());
        else if (paragraph == previousParagraph)
            text = QStringLiteral(".");
        else
            text = numbered(paragraph);
        labels.append({text, rect});
        previousParagraph = paragraph;
    };
    if (!page.glyphRange.isEmpty())
        layoutManager->enumerateLineFragments(page.glyphRange,
                                              [&](const platform::LineFragment &fragment) {
                                                  add(fragment.rect, fragment.paragraph);
                                                  return labels.size() < page.lineCount;
                                              });
    if (labels.size() < page.lineCount) {
        qsizetype paragraph = 0;
        const PageNumberLabel last = lineAfterText(layoutManager, page.top, paragraph);
        add(last.fragment, paragraph);
    }
    return labels;
}

} // namespace pageview

// The wrapped-line indent of plain text: each paragraph's continuation lines start under the
// text after its leading blanks, plus the document's extra indent. The pass is layout, not an
// edit of the user's: it leaves the edited state as it found it.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

using platform::Range;

qreal Vx5Document::leadingBlankWidth(Range paragraph) const
{
    const qreal space = spaceWidth();
    qreal width = 0;
    for (qsizetype i = paragraph.location; i < paragraph.end(); ++i) {
        const QChar c = m_textStorage->characterAt(i);
        if (c == u'\t')
            width += m_settings.tabWidth;
        else if (c == u' ')
            width += space;
        else
            break;
    }
    return width;
}

void Vx5Document::doWrappedLineIndentRange(Range range)
{
    Vx5TextView *first = firstPaneTextView();
    const qsizetype length = m_textStorage->length();
    if (length == 0 || isRichText() || m_textStorage->isEditing() || !first ||
        !first->validLayout() || isInProcessEditing())
        return;
    const bool wasEdited = m_isDocumentEdited;
    const QPointF scroll = currentScrollPosition();
    range = range.intersection(Range{0, length});
    const Range paragraphs = paragraphRangeForRange(range);
    const bool indentOn = m_settings.wrappedLineIndentFlag;
    m_settings.wrappedLineIndentFlag = false; // the pass's own edits ask for no further pass
    first->claerWrappedLineIndentRequest();
    m_textStorage->beginEditing();
    for (qsizetype at = paragraphs.location; at < paragraphs.end() || at == paragraphs.location;) {
        const Range paragraph = paragraphRangeAtCharIndex(at);
        if (paragraph.length == 0)
            break;
        const qreal blanks = leadingBlankWidth(paragraph);
        if (blanks > 0 || wasEdited || m_settings.wrappedLineIndentValue != 0) {
            const qreal head =
                indentOn ? std::max<qreal>(0, m_settings.wrappedLineIndentValue + blanks) : 0;
            platform::ParagraphStyle style;
            style.defaultTabInterval = m_settings.tabWidth;
            style.lineSpacing = m_settings.lineSpace;
            style.headIndent = head;
            m_textStorage->addAttribute(paragraph, platform::ParagraphStyleAttributeName,
                                        QVariant::fromValue(style));
        }
        at = paragraph.end();
    }
    m_textStorage->endEditing();
    m_settings.wrappedLineIndentFlag = indentOn;
    if (allowsNonContiguousLayout() && first->visibleContainerRect().isValid())
        first->scrollToContainerPoint(scroll);
    if (!wasEdited)
        setDocumentEdited(false);
}

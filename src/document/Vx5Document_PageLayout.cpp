// The document's page layout and ruled paper: the sheets that edit them, the margins, header
// and footer the pages show, and the text fitted to drawn ruled paper.
#include "document/Vx5Document.h"

#include "document/Vx5PageLayoutSheet.h"
#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "pageview/PageStrip.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <algorithm>

using platform::ArchivedParagraphText;
using platform::ParagraphText;
using platform::Range;

namespace {

ParagraphText paragraphTextIn(const QVariant &archived)
{
    return ArchivedParagraphText::unarchive(archived.toByteArray()).value_or(ParagraphText());
}

} // namespace

void Vx5Document::showPageLayout(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        Vx5PageLayoutSheet *sheet = controller->pageLayoutSheet();
        sheet->initVariables();
        controller->beginSheet(sheet);
    }
}

void Vx5Document::showRuledPaperSheet(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        Vx5RuledPaperSheet *sheet = controller->ruledPaperSheet();
        sheet->setMyRuledPaper(ruledPaper());
        controller->beginSheet(sheet);
    }
}

void Vx5Document::setPageMargins(const QMarginsF &margins)
{
    pageview::PrintInfo info = printInfo();
    info.setMargins(margins);
    setPrintInfo(info);
}

ParagraphText Vx5Document::headerString() const
{
    return paragraphTextIn(m_settings.headerString);
}

ParagraphText Vx5Document::footerString() const
{
    return paragraphTextIn(m_settings.footerString);
}

void Vx5Document::setHeaderString(const ParagraphText &text)
{
    m_settings.headerString = ArchivedParagraphText::archive(text);
    if (m_pageStrip)
        m_pageStrip->setHeader({text.text, platform::qtAlignment(text.alignment)});
    if (Vx5TextView *view = firstPaneTextView())
        view->viewport()->update();
}

void Vx5Document::setFooterString(const ParagraphText &text)
{
    m_settings.footerString = ArchivedParagraphText::archive(text);
    if (m_pageStrip)
        m_pageStrip->setFooter({text.text, platform::qtAlignment(text.alignment)});
    if (Vx5TextView *view = firstPaneTextView())
        view->viewport()->update();
}

Vx6RuledPaper Vx5Document::ruledPaper() const
{
    return Vx6RuledPaper::unarchive(m_settings.ruledPaper.toByteArray()).value_or(Vx6RuledPaper());
}

void Vx5Document::setRuledPaper(const Vx6RuledPaper &paper)
{
    m_settings.ruledPaper = paper.archive();
    if (m_pageStrip)
        m_pageStrip->setRuledPaper(paper);
    if (Vx5TextView *view = firstPaneTextView())
        view->viewport()->update();
}

void Vx5Document::fitTextToRuledPaper()
{
    const Vx6RuledPaper paper = ruledPaper();
    if (!paper.drawRuledPaper())
        return;
    Vx5TextView *view = firstPaneTextView();
    if (!view)
        return;
    const bool rich = isRichText();
    platform::ParagraphStyle style = defaultParaStyle(rich);
    // Rows of text fall on the paper's rows: a line is as high as the cell, so the spacing
    // the rules add beyond the cell's minimum is what goes between lines (never negative).
    const double minimum = paper.minimumLineSpacingWithVerticalFlag(verticalLayoutFlag());
    style.lineSpacing = std::max(0.0, paper.lineSpacing() - minimum);
    m_defaultParaStyle = style;
    if (!rich) {
        m_settings.lineSpace = float(style.lineSpacing);
        for (Vx5SingleTextView *pane : m_splitView->textViewArray())
            pane->textView()->setDefaultParagraphStyle(style);
    }
    const QFont font = paper.baseFont();
    // Lines are never lower than the layout's own font makes them: that is the base font now.
    m_splitView->setTypingFont(font);
    if (!rich && view->shouldChangeTextInRange(view->selectedRange(), QString())) {
        platform::Attributes typing = view->typingAttributes();
        typing.insert(platform::FontAttributeName, font);
        typing.insert(platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
        setTypingAttributes(typing);
        view->didChangeText();
    }
    const Range all{0, m_textStorage->length()};
    if (all.length > 0 && view->shouldChangeTextInRange(all, m_textStorage->mid(0, all.length))) {
        QVector<std::pair<Range, platform::Attributes>> runs = attributeRunsOver(all);
        for (auto &run : runs) {
            run.second.insert(platform::FontAttributeName, font);
            run.second.insert(platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
            run.second.remove(platform::KernAttributeName);
        }
        setAttributeRunsUndoably(runs);
        view->didChangeText();
    }
    // The pages come last: counting them lays out all the text, once, in its new look.
    if (docWindowType() == 0)
        wrapToPage();
    if (Vx5TextView *shown = firstPaneTextView())
        shown->viewport()->update();
}

/*
 * Turns a typed number, counted from 1, into a range of the document's first text view, selects it
 * and scrolls to it. setupWithDocument has to come first: it keeps the document, picks the unit on
 * first use and fills in the number for the current selection. goClicked then checks the number
 * against the last character, line or paragraph and closes the sheet only when it fits.
 */
#include "document/Vx5JumpSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using platform::localized;
using platform::Range;

Vx5JumpSheet::Vx5JumpSheet(QWidget *parent)
    : QDialog(parent), m_fieldLineNumber(new QLineEdit(this)), m_popLineOrPara(new QComboBox(this))
{
    setWindowTitle(localized("Go to Line"));
    // The order of the items must match Mode, since the pop-up's index is used directly as the
    // mode.
    for (const char *item : {"Character", "Line", "Paragraph"})
        m_popLineOrPara->addItem(localized(item));
    auto *form = new QFormLayout(this);
    form->addRow(m_popLineOrPara, m_fieldLineNumber);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *go = sheetfields::addButton(this, buttons, localized("Go"), true);
    form->addRow(buttons);
    connect(cancel, &QPushButton::clicked, this, &Vx5JumpSheet::cancelClicked);
    connect(go, &QPushButton::clicked, this, &Vx5JumpSheet::goClicked);
}

// The document must not be null here; goClicked, by contrast, copes with one that has gone since.
void Vx5JumpSheet::setupWithDocument(Vx5Document *document)
{
    m_document = document;
    if (m_mode < 0) {
        // The document's modes start at lines while the pop-up has Character in front, hence the
        // 1: 0 becomes Line and 1 becomes Paragraph.
        m_mode = document->lineNumberMode() + 1;
        m_popLineOrPara->setCurrentIndex(m_mode);
    }
    Vx5TextView *view = document->splitView() ? document->splitView()->firstTextView() : nullptr;
    const qsizetype location = document->selectedRange().location;
    qsizetype position = location;
    // Lines as the document counts them: on pages, from the pages' own tables.
    if (view && view->lineTables() && m_mode == Line &&
        (document->pageStrip() || !view->layoutManager()->allowsNonContiguousLayout()))
        position = document->lineIndexOfCharacter(location);
    else if (view && view->lineTables() && m_mode == Paragraph)
        position = view->layoutManager()->paragraphIndex().paragraphContaining(location).paragraph;
    // Positions count from 0 and the field from 1, so a selection at the very start shows 1.
    m_fieldLineNumber->setText(QString::number(position + 1));
    m_fieldLineNumber->selectAll();
}

bool Vx5JumpSheet::goClicked()
{
    Vx5TextView *view =
        m_document && m_document->splitView() ? m_document->splitView()->firstTextView() : nullptr;
    if (!view || !view->lineTables())
        return false;
    const qsizetype length = m_document->textStorage()->length();
    // Back to counting from 0: "12" gives 11. Text that is not a number reads as 0, and the clamp
    // takes it, like 0 and negative numbers, to the first item.
    const qsizetype wanted =
        std::max<qsizetype>(m_fieldLineNumber->text().trimmed().toLongLong() - 1, 0);
    // Remembered even if the number is refused below.
    m_mode = m_popLineOrPara->currentIndex();
    platform::LayoutManager *layout = view->layoutManager();
    const bool pages = m_document->pageStrip() != nullptr;
    // This must precede the line count below, which needs every line laid out. Nothing here
    // switches non-contiguous layout back on.
    if (m_mode == Line && !pages && layout->allowsNonContiguousLayout()) {
        // Visual lines are counted over the whole laid-out text.
        layout->setAllowsNonContiguousLayout(false);
        layout->ensureLayoutUpToCharacterIndex(length);
    }
    quint32 lastLine = 0;
    qsizetype lastParagraph = 0;
    const platform::ParagraphIndex &paragraphs = layout->paragraphIndex();
    if (length > 0 && m_mode == Line)
        lastLine = m_document->lineIndexOfCharacter(length - 1);
    if (length > 0)
        lastParagraph = paragraphs.paragraphContaining(length - 1).paragraph;
    Range range;
    if (m_mode == CharacterPosition && wanted <= length) {
        // The position just past the last character is allowed and gives an empty range. With 5
        // characters, typing 3 selects {2, 1}, 6 puts the caret at {5, 0}, and 7 is refused.
        range = Range{wanted, wanted < length ? 1 : 0};
    } else if (m_mode == Line && wanted <= qsizetype(lastLine)) {
        // The comparison with lastLine has already bounded the number, so narrowing it to 32 bits
        // loses nothing.
        range = m_document->lineRangeAtLineIndex(quint32(wanted));
    } else if (m_mode == Paragraph && wanted <= lastParagraph) {
        const platform::ParagraphIndex::Position at = paragraphs.paragraphAt(wanted);
        range = Range{at.start, paragraphs.record(at).length};
    } else {
        platform::Alert::beep();
        return false;
    }
    view->setSelectedRangeClamped(range);
    // Scrolls to the selection the view really took, which may differ from range after clamping.
    view->scrollRangeToVisible(view->selectedRange());
    done(1);
    return true;
}

void Vx5JumpSheet::cancelClicked()
{
    done(0);
}

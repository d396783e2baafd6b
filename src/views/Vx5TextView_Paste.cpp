// Copy, cut and the three pastes of the editing text view: ordinary, as plain text and style
// only. Rich text is copied with its styles too, and an ordinary paste into rich text takes the
// richest flavour it can read. A multiple selection is pasted either as one text or piece by piece
// onto successive lines (box paste); a sheet asks which. Pasted text gets LF line endings, and only
// the pasted text is normalised.
#include "views/Vx5TextView.h"

#include "fileio/RtfReader.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/MultipleSelectionPasteboard.h"
#include "views/RichTextPasteboard.h"
#include "views/StyledRuns.h"
#include "views/Vx5MultiPasteAlertController.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

using platform::Range;
namespace pasteboard = MultipleSelectionPasteboard;

namespace {

using views::styledruns::AttributeRuns;
using views::styledruns::runsOver;
using views::styledruns::setRunsUndoably;

// The text a paste inserts: RTF read as text in rich text when asked for, else the plain text.
QString pastedText(const QMimeData *data, bool richText)
{
    if (!data)
        return {};
    const QString rtfType = QStringLiteral("text/rtf");
    if (richText && !data->hasText() && data->hasFormat(rtfType))
        return RtfReader::plainText(data->data(rtfType)).value_or(QString());
    return data->text();
}

} // namespace

// ---- copy and cut ----------------------------------------------------------------------------

QMimeData *Vx5TextView::mimeDataForSelection() const
{
    auto *data = new QMimeData;
    QVector<Range> ranges;
    QStringList pieces;
    for (const Range &range : selectedRanges()) {
        if (!range.isEmpty()) {
            ranges.append(range);
            pieces.append(textStorage()->mid(range.location, range.length));
        }
    }
    if (pieces.size() >= 2) {
        pasteboard::writePieces(data, pieces);
        return data;
    }
    data->setText(pieces.value(0));
    if (isRichText() && ranges.size() == 1) {
        RichTextPasteboard::writeRichText(data,
                                          textStorage()->attributedString().substring(ranges[0]));
    }
    return data;
}

void Vx5TextView::copySelection()
{
    if (!textStorage() || selectedText().isEmpty())
        return;
    QApplication::clipboard()->setMimeData(mimeDataForSelection());
}

void Vx5TextView::cutSelection()
{
    if (!textStorage() || selectedText().isEmpty())
        return;
    copySelection();
    deleteSelection([](qsizetype position) { return Range{position, 0}; });
    breakUndoCoalescing();
}

void Vx5TextView::copy(QAction *)
{
    copySelection();
}

void Vx5TextView::cut(QAction *)
{
    cutSelection();
}

// ---- paste -----------------------------------------------------------------------------------

void Vx5TextView::paste(QAction *)
{
    pasteFromClipboard();
}

void Vx5TextView::pasteFromClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const bool textHere = textStorage() && textStorage()->length() > 0;
    if (textHere && pasteboard::isMultipleSelection(data))
        askMultiplePaste(false);
    else
        singlePaste(false);
}

void Vx5TextView::pasteAsPlainText(QAction *)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const bool textHere = textStorage() && textStorage()->length() > 0;
    if (textHere && pasteboard::isMultipleSelection(data))
        askMultiplePaste(true);
    else
        singlePaste(true);
}

void Vx5TextView::singlePaste(bool forcePlainText)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (isRichText() && !forcePlainText && textStorage() && selectedRanges().size() == 1) {
        if (const auto rich = RichTextPasteboard::readRichText(data)) {
            pasteAttributedText(RichTextPasteboard::normalizedForInsertion(*rich));
            return;
        }
        // A picture alone becomes an attachment, scaled to the text width when asked.
        EditingViewDocument *doc = document();
        if (data && data->hasImage() && !data->hasText() && doc &&
            doc->insertImage(qvariant_cast<QImage>(data->imageData()), selectedRange(),
                             QStringLiteral("Pasted Graphic.tiff")))
            return;
    }
    const QString text = pastedText(data, isRichText() && !forcePlainText);
    if (text.isEmpty() || !textStorage())
        return;
    pasteText(pasteboard::normalizedForInsertion(text));
}

void Vx5TextView::askMultiplePaste(bool forcePlainText)
{
    auto *controller = new Vx5MultiPasteAlertController(this);
    controller->setForcePlain(forcePlainText);
    QPointer<Vx5TextView> self = this;
    controller->beginSheet(window(), [self](Vx5MultiPasteAlertController *sheet, int code) {
        if (!self || code != Vx5MultiPasteAlertController::DoPasteReturn)
            return;
        if (sheet->method() == Vx5MultiPasteAlertController::BoxPaste)
            self->doBoxPaste(QApplication::clipboard()->mimeData(), sheet->forcePlain());
        else
            self->singlePaste(sheet->forcePlain());
    });
}

// The style of the first copied character: what new text would take from it, with the
// document's text colour when it sets none. Plain text, which has one style, takes the colour.
platform::Attributes Vx5TextView::pastedStyle(const QMimeData *data) const
{
    platform::Attributes style;
    const auto copied = RichTextPasteboard::readRichText(data);
    if (copied && copied->length() > 0) {
        const platform::Attributes first = copied->attributesAt(0);
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            if (isTypingAttribute(it.key()))
                style.insert(it.key(), it.value());
        }
    }
    if (!style.contains(platform::ForegroundColorAttributeName)) {
        EditingViewDocument *doc = document();
        style.insert(platform::ForegroundColorAttributeName,
                     doc ? doc->textForeColor() : QColor(Qt::black));
    }
    if (!isRichText())
        return {{platform::ForegroundColorAttributeName,
                 style.value(platform::ForegroundColorAttributeName)}};
    return style;
}

void Vx5TextView::pasteStyleOnly(QAction *)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    platform::TextStorage *storage = textStorage();
    if (!storage || !RichTextPasteboard::hasRichText(data))
        return;
    const platform::Attributes style = pastedStyle(data);
    AttributeRuns runs;
    const QVector<Range> ranges = selectedRanges();
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        if (range->isEmpty() || !shouldChangeTextInRange(*range, QString()))
            continue;
        for (auto run : runsOver(*storage, *range)) {
            for (auto it = style.cbegin(); it != style.cend(); ++it)
                run.second.insert(it.key(), it.value());
            runs.append(run);
        }
    }
    breakUndoCoalescing();
    setRunsUndoably(storage, allowsUndo() ? undoManager() : nullptr, runs);
    if (!runs.isEmpty())
        didChangeText();
}

// ---- box paste -------------------------------------------------------------------------------

// The caret moves down as the Down key would move it, keeping its column, without showing each
// stop: the selection is set once, by the paste. The window view makes one range more than
// pieces (where the caret goes after the paste); on pages there are as many as pieces.
QVector<Range> Vx5TextView::addSelecedRangeForMultiplePaste(qsizetype count)
{
    QVector<Range> ranges = selectedRanges();
    qsizetype caret = ranges.last().location;
    setSelectedRange(Range{caret, 0});
    const qsizetype wanted = containerPlacement() ? count : count + 1;
    while (ranges.size() < wanted) {
        if (caret == textStorage()->length()) {
            if (!replaceCharacters(Range{caret, 0}, QStringLiteral("\n")))
                break;
            setSelectedRange(Range{caret, 0});
        }
        const qsizetype next = positionOnAdjacentLine(caret, 1);
        if (next <= caret)
            break; // nowhere further down
        caret = next;
        ranges.append(Range{caret, 0});
    }
    setSelectedRange(Range{caret, 0});
    return ranges;
}

void Vx5TextView::doBoxPaste(const QMimeData *data, bool forcePlain)
{
    QStringList pieces = pasteboard::pieces(data, forcePlain);
    if (pieces.isEmpty() || !textStorage() || !isEditable())
        return;
    for (QString &piece : pieces)
        piece = pasteboard::normalizedForInsertion(piece);
    platform::UndoManager *undo = allowsUndo() ? undoManager() : nullptr;
    beginUserEvent();
    breakUndoCoalescing();
    if (undo)
        undo->beginUndoGrouping();
    const QVector<Range> ranges = addSelecedRangeForMultiplePaste(pieces.size());
    const qsizetype used = std::min<qsizetype>(ranges.size(), pieces.size());
    replaceCharactersInRanges(ranges.mid(0, used),
                              QVector<QString>(pieces.begin(), pieces.begin() + used));
    if (ranges.size() > pieces.size()) {
        // The caret goes to the position after the last one pasted into.
        qsizetype shift = 0;
        for (qsizetype k = 0; k < used; ++k)
            shift += pieces[k].size() - ranges[k].length;
        setSelectedRange(Range{ranges[used].location + shift, 0});
    }
    if (undo)
        undo->endUndoGrouping();
    breakUndoCoalescing();
    scrollRangeToVisible(selectedRange());
}

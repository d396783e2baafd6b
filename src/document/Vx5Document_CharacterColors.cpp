// The colour half of the character attributes: the text and marker (background) colour at a
// place, and recolouring the selection from the menus, the toolbar and the colour panel. Rich
// text changes the selected ranges, last first, each one undo step; plain text has one set of
// attributes, so the whole text takes the colour.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <algorithm>

using platform::Range;

namespace {
using AttributeRun = std::pair<Range, platform::Attributes>;
} // namespace

// The runs are copied out with their attributes, so the list stays a snapshot of the range while
// the storage changes. Recolouring edits such a copy, and undo keeps one as the state to go back
// to.
QVector<AttributeRun> Vx5Document::attributeRunsOver(Range range) const
{
    QVector<AttributeRun> runs;
    m_textStorage->attributedString().runs().enumerate(
        range, [&](Range run, const platform::Attributes &attributes) {
            runs.append({run, attributes});
            return true;
        });
    return runs;
}

QColor Vx5Document::colorAttributeForRange(const QString &name, Range range) const
{
    const qsizetype length = m_textStorage->length();
    // An empty text has no character to ask, so the colour comes from the typing attributes of the
    // first pane, or is invalid without a view.
    if (length == 0) {
        Vx5TextView *view = firstPaneTextView();
        return view ? view->typingAttributes().value(name).value<QColor>() : QColor();
    }
    qsizetype at = std::min(range.location, length - 1);
    // A caret takes the colour of the character before it: at 5 it reads character 4, while a
    // selection starting at 5 reads character 5. A caret at 0 reads the first character, and the
    // minimum keeps a place at the end of the text inside it.
    if (range.length == 0 && range.location > 0)
        at = std::min(range.location - 1, length - 1);
    return m_textStorage->attributeAt(name, at).value<QColor>();
}

QColor Vx5Document::characterColorForRange(Range range) const
{
    return colorAttributeForRange(platform::ForegroundColorAttributeName, range);
}

QColor Vx5Document::backColorForRange(Range range) const
{
    return colorAttributeForRange(platform::BackgroundColorAttributeName, range);
}

void Vx5Document::changeCharColorFromToolbar(const QColor &color)
{
    changeColorAttribute(platform::ForegroundColorAttributeName, color);
    // In plain text the colour belongs to the document as a whole, so its own text colour has to
    // follow the attribute.
    if (!isRichText())
        setForeColor(color);
}

void Vx5Document::changeCharBackColor(const QColor &color)
{
    changeColorAttribute(platform::BackgroundColorAttributeName, color);
}

void Vx5Document::changeMarkerColorFromToolbar(const QColor &color)
{
    changeCharBackColor(color);
}

void Vx5Document::changeColorAttribute(const QString &name, const QColor &color)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view)
        return;
    const QVector<Range> selected = view->selectedRanges();
    const bool background = name == platform::BackgroundColorAttributeName;
    if (isRichText()) {
        // A selection counts as empty only when each of its ranges is a caret; then just the
        // typing attributes change. In a mixed selection the carets are skipped by the loop below.
        const bool empty = std::all_of(selected.cbegin(), selected.cend(),
                                       [](const Range &range) { return range.isEmpty(); });
        if (empty) {
            // No removed marker for new text: without a colour the typing attributes stay.
            if (color.isValid() &&
                view->shouldChangeTextInRange(view->selectedRange(), QString())) {
                platform::Attributes typing = view->typingAttributes();
                typing.insert(name, color);
                setTypingAttributes(typing);
                view->didChangeText();
            }
        }
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            if (!it->isEmpty())
                setColorAttributeUndoably(view, *it, name, color);
        }
    } else {
        platform::Attributes typing = view->typingAttributes();
        // Without a colour, new plain text typed with a marker falls back to the document's
        // background colour, while a missing text colour removes the typing attribute. The
        // existing text below still gets the colour as passed, so an invalid one removes its
        // attribute.
        const QColor forTyping = color.isValid() || !background ? color : backColor();
        if (forTyping.isValid())
            typing.insert(name, forTyping);
        else
            typing.remove(name);
        setTypingAttributes(typing);
        if (m_textStorage->length() > 0)
            setColorAttributeUndoably(view, Range{0, m_textStorage->length()}, name, color);
    }
    // The ranges noted at the start are put back whichever branch ran.
    view->setSelectedRanges(selected);
}

void Vx5Document::setColorAttributeUndoably(Vx5TextView *view, Range range, const QString &name,
                                            const QColor &color)
{
    // The view is asked with the range's own text as the replacement, since the characters stay
    // the same. A refusal leaves this range alone, and didChangeText is then not called for it.
    if (!view->shouldChangeTextInRange(range, m_textStorage->mid(range.location, range.length)))
        return;
    QVector<AttributeRun> runs = attributeRunsOver(range);
    // The colour is set run by run, so a range of one bold and one plain run keeps both fonts and
    // differs only in this one attribute.
    for (AttributeRun &run : runs) {
        if (color.isValid())
            run.second.insert(name, color);
        else
            run.second.remove(name);
    }
    setAttributeRunsUndoably(runs);
    view->didChangeText();
}

void Vx5Document::setAttributeRunsUndoably(
    const QVector<std::pair<Range, platform::Attributes>> &runs)
{
    // The span below reads the first and last run, so the list must not be empty.
    if (runs.isEmpty())
        return;
    // The runs must be in text order: {3, 4} and {7, 5} end at 12 and give the span {3, 9}.
    const Range span{runs.first().first.location,
                     runs.last().first.end() - runs.first().first.location};
    // The old attributes have to be read before the edit, or undo would restore the new ones.
    const QVector<AttributeRun> before = attributeRunsOver(span);
    m_textStorage->beginEditing();
    for (const AttributeRun &run : runs)
        m_textStorage->setAttributes(run.first, run.second);
    m_textStorage->endEditing();
    Vx5TextView *view = firstPaneTextView();
    platform::UndoManager *undo = view && view->allowsUndo() ? view->undoManager() : nullptr;
    // Without a view that allows undo the change still stands, but no undo step is recorded.
    if (!undo)
        return;
    // The step may outlive the document, so it holds a guarded pointer and does nothing once the
    // document is gone. Undoing runs this same method with the old runs, which registers the
    // opposite change in turn.
    QPointer<Vx5Document> self = this;
    undo->registerUndo(
        [self, before] {
            if (self)
                self->setAttributeRunsUndoably(before);
        },
        this);
}

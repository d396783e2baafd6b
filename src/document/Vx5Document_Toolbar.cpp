// The document's side of the window toolbar: what the controls ask (line ending, encoding,
// width, font and size, find) is done here; the host shows the document in the controls.
// Selection changes only request the lazy update, so a burst of moves costs one refresh.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5TextView.h"

#include <algorithm>

using platform::Range;

namespace {
// Turns toolbar choices into changes of the document and asks the window to refresh the controls
// they affect. Slots that take an action read the choice from the sender or the window, then call
// the overload that takes a value. Font and size commands meet in changeFontAttribute, which
// receives a function from old font to new, so a fixed size and a step share one path. Without a
// window, the toolbar reads and refreshes are skipped.
constexpr double kSmallestSize = 5;
constexpr double kLargestSize = 500;

double clampedSize(double size)
{
    return std::clamp(size, kSmallestSize, kLargestSize);
}

std::function<QFont(const QFont &)> sizeSteppedBy(double points)
{
    // The step is captured by value because the function outlives this call. Clamping follows the
    // step, so 5 points made smaller stays 5 and 499.5 made bigger becomes 500.
    return [points](const QFont &font) {
        QFont changed = font;
        changed.setPointSizeF(clampedSize(font.pointSizeF() + points));
        return changed;
    };
}

int senderTag(const QAction *sender)
{
    // -1 means no sender. An action without data gives 0, since an empty QVariant converts to 0,
    // and 0 is a real choice in the width menu.
    return sender ? sender->data().toInt() : -1;
}
} // namespace

// --- following the selection

void Vx5Document::updateToolbarForNewSelection(Range)
{
    // The range is not used: the request only marks the location field for a later update, and
    // only if the window's toolbar follows the selection.
    if (DocumentWindow *shownIn = documentWindow(); shownIn && shownIn->toolbarFollowsSelection())
        requestLazyUpdateFor(LazyUpdateToolbarLocation);
}

void Vx5Document::updateToolbarLocationFieldForRange(Range range)
{
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->refreshToolbarForSelection(this, range);
}

QFont Vx5Document::fontForRange(Range range) const
{
    const qsizetype length = m_textStorage->length();
    // Only the first character of the range is looked at, so a mixed selection reports its first
    // font. An empty range goes on to the typing attributes, the font the next typed character
    // would get.
    if (length > 0 && range.length > 0 && range.location < length) {
        const QVariant font =
            m_textStorage->attributeAt(platform::FontAttributeName, range.location);
        if (font.isValid())
            return font.value<QFont>();
    }
    Vx5TextView *view = focusTextView() ? focusTextView() : firstPaneTextView();
    const QVariant typing =
        view ? view->typingAttributes().value(platform::FontAttributeName) : QVariant();
    // The last resort is the default font for rich or plain text.
    return typing.isValid() ? typing.value<QFont>() : defaultTextFont(isRichText());
}

// --- what the controls ask

void Vx5Document::upBaseLineClicked(QAction *sender)
{
    // The Option key turns raising into superscript. Plain text is left alone.
    if (Vx5TextView *view = prevTextView(); view && isRichText())
        editorServices().isOptionKeyDown() ? view->superscript(sender)
                                           : view->raiseBaseline(sender);
}

void Vx5Document::downBaseLineClicked(QAction *sender)
{
    if (Vx5TextView *view = prevTextView(); view && isRichText())
        editorServices().isOptionKeyDown() ? view->subscript(sender) : view->lowerBaseline(sender);
}

void Vx5Document::changeLineEndingFromToolbar(LineEnding lineEndings)
{
    // Choosing the current line ending, or one that cannot be written, returns early, so the
    // document is not marked as edited.
    if (lineEndings == openLineEndings() || !isWritable(lineEndings))
        return;
    setOpenLineEndings(lineEndings);
    updateDrawerInformation();
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->refreshToolbar(this, DocumentWindow::ToolbarLineEndings);
    setDocumentEdited(true);
}

void Vx5Document::changeLineEndingFromToolbar(QAction *)
{
    DocumentWindow *shownIn = documentWindow();
    // No window and no choice look the same here, and both change nothing.
    if (const std::optional<LineEnding> lineEndings =
            shownIn ? shownIn->toolbarLineEndingsChoice() : std::nullopt)
        changeLineEndingFromToolbar(*lineEndings);
}

void Vx5Document::changeEncodingFromToolbar(platform::StringEncoding encoding)
{
    // Picking the encoding already in use must not mark the document as edited.
    if (encoding == openNSEncoding())
        return;
    setOpenNSEncoding(encoding);
    setDocumentEdited(true);
    updateDrawerInformation();
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->refreshToolbar(this, DocumentWindow::ToolbarEncodings);
}

void Vx5Document::changeEncodingFromToolbar(QAction *)
{
    DocumentWindow *shownIn = documentWindow();
    if (const std::optional<platform::StringEncoding> encoding =
            shownIn ? shownIn->toolbarEncodingChoice() : std::nullopt)
        changeEncodingFromToolbar(*encoding);
}

void Vx5Document::docWidthMenuSelectedFromToolbar(int tag)
{
    switch (tag) {
    case 0: {
        // The sheet starts from the fixed width, whatever the mode now is.
        const int mode = m_settings.docWidthSyncFlag;
        m_settings.docWidthSyncFlag = 0;
        showDocWidthSheet(nullptr);
        // The mode is put back as soon as the call returns, so the sheet has to read the fixed
        // mode while showDocWidthSheet runs.
        m_settings.docWidthSyncFlag = mode;
        break;
    }
    case 1:
    // These tags are the mode itself: the width stays as it is and only the mode changes.
    case 3:
        changeDocumentWidth(docWidth(), tag);
        break;
    case 2:
        // The paper's width is stored first, so that docWidth() on the next line returns it.
        setDocWidth(paperVirtualWidth());
        changeDocumentWidth(docWidth(), 2);
        break;
    default:
        // An unknown tag, such as the -1 for no choice, leaves the toolbar without a refresh.
        return;
    }
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->refreshToolbar(this, DocumentWindow::ToolbarDocWidth);
}

void Vx5Document::docWidthMenuSelectedFromToolbar(QAction *sender)
{
    DocumentWindow *shownIn = documentWindow();
    const int noChoice = -1;
    // The sender's tag comes first, then the choice shown in the window. With neither, -1 falls
    // through to the default case.
    docWidthMenuSelectedFromToolbar(sender    ? senderTag(sender)
                                    : shownIn ? shownIn->toolbarDocWidthChoice()
                                              : noChoice);
}

// --- fonts and sizes

void Vx5Document::changeFontFromToolbar(const QString &fontName)
{
    if (fontName.isEmpty())
        return;
    changeFontAttribute(
        [fontName](const QFont &font) {
            QFont changed = font;
            changed.setFamily(fontName);
            return changed;
        },
        firstPaneTextView());
}

void Vx5Document::changeCharSizeFromToolbar(double size)
{
    // Typed sizes are held to 5 to 500 points: 2 becomes 5 and 900 becomes 500.
    const double points = clampedSize(size);
    changeFontAttribute(
        [points](const QFont &font) {
            QFont changed = font;
            changed.setPointSizeF(points);
            return changed;
        },
        focusTextView());
    // Hands the keyboard back to the text after the size is set.
    if (Vx5TextView *view = prevTextView())
        view->setFocus(Qt::OtherFocusReason);
}

void Vx5Document::changeCharSizeFromToolbar(QAction *)
{
    bool ok = false;
    DocumentWindow *shownIn = documentWindow();
    const double size = shownIn ? shownIn->toolbarCharSizeText().toDouble(&ok) : 0;
    // ok stays false for text that is not a number and when there is no window, so neither changes
    // the size.
    if (ok)
        changeCharSizeFromToolbar(size);
}

void Vx5Document::fontBigger(QAction *)
{
    changeFontAttribute(sizeSteppedBy(1), firstPaneTextView());
}

void Vx5Document::fontSmaller(QAction *)
{
    changeFontAttribute(sizeSteppedBy(-1), firstPaneTextView());
}

// Maps fonts through fontFor over the selection in rich text, or over the whole text in plain
// text. Selection and typing attributes come from the first pane's view, while askedView is the
// one asked for permission and told of the change; null means the first pane's view.
void Vx5Document::changeFontAttribute(const std::function<QFont(const QFont &)> &fontFor,
                                      platform::TextViewBase *askedView)
{
    Vx5TextView *first = firstPaneTextView();
    platform::TextViewBase *asked = askedView ? askedView : first;
    if (!first || !asked)
        return;
    // Taken before any change, so that the same selection can be set again at the end.
    const QVector<Range> selected = first->selectedRanges();
    const QFont fallback = defaultTextFont(isRichText());
    const QVariant typingValue = first->typingAttributes().value(platform::FontAttributeName);
    const QFont typingFont = typingValue.isValid() ? typingValue.value<QFont>() : fallback;
    const auto setTypingFont = [&](const QFont &font) {
        platform::Attributes typing = first->typingAttributes();
        typing.insert(platform::FontAttributeName, font);
        setTypingAttributes(typing);
    };
    const auto changeRange = [&](Range range, const std::function<QFont(const QFont &)> &map) {
        // The range's own text is offered as the replacement, since only attributes change. A
        // refusal skips this range alone.
        if (!asked->shouldChangeTextInRange(range,
                                            m_textStorage->mid(range.location, range.length)))
            return;
        QVector<std::pair<Range, platform::Attributes>> runs = attributeRunsOver(range);
        // Each run is mapped from its own font, so differences survive: runs of 10 and 14 points
        // made bigger become 11 and 15. A run without a font starts from the default.
        for (auto &run : runs) {
            const QVariant font = run.second.value(platform::FontAttributeName);
            run.second.insert(platform::FontAttributeName,
                              map(font.isValid() ? font.value<QFont>() : fallback));
        }
        // Has to come between the permission and didChangeText, which closes the change.
        setAttributeRunsUndoably(runs);
        asked->didChangeText();
    };
    if (isRichText()) {
        const bool empty = std::all_of(selected.cbegin(), selected.cend(),
                                       [](const Range &range) { return range.isEmpty(); });
        // With nothing selected, only the typing font changes and the existing text keeps its
        // fonts.
        if (empty && asked->shouldChangeTextInRange(first->selectedRange(), QString())) {
            setTypingFont(fontFor(typingFont));
            asked->didChangeText();
        }
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            // Empty ranges among selected ones hold no characters to change.
            if (!it->isEmpty())
                changeRange(*it, fontFor);
        }
    } else {
        // Plain text has one font: the first character's, changed, goes everywhere.
        const qsizetype length = m_textStorage->length();
        // Empty text has no first character, so the typing font is the one changed.
        const QVariant firstFont =
            length > 0 ? m_textStorage->attributeAt(platform::FontAttributeName, 0) : QVariant();
        const QFont changed = fontFor(firstFont.isValid() ? firstFont.value<QFont>() : typingFont);
        setTypingFont(changed);
        // The map ignores each run's font and returns the one already worked out, so the step is
        // applied once and the text ends up in a single font.
        if (length > 0)
            changeRange(Range{0, length}, [changed](const QFont &) { return changed; });
    }
    first->setSelectedRanges(selected);
}

// --- the search and replace fields

bool Vx5Document::isToolbarFindFieldAvailable() const
{
    DocumentWindow *shownIn = documentWindow();
    return shownIn && shownIn->showsToolbarFindField();
}

void Vx5Document::selectAllToolbarSearchField()
{
    // The check also proves that there is a window, so it is used here without a test of its own.
    if (isToolbarFindFieldAvailable())
        documentWindow()->selectAllToolbarSearchText();
}

void Vx5Document::selectToolbarFindField(QAction *)
{
    if (!isToolbarFindFieldAvailable())
        return;
    Vx5TextView *focused = focusTextView();
    // Works as a switch: from the text the focus goes to the search field, and from anywhere else
    // back to the text.
    if (focused && focused->hasFocus())
        documentWindow()->focusToolbarSearchField();
    else if (Vx5TextView *view = prevTextView())
        view->setFocus(Qt::OtherFocusReason);
}

void Vx5Document::searchUsingToolbarTextField(QAction *)
{
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->searchUsingToolbarFields(this);
}

void Vx5Document::replaceUsingToolbarTextField(QAction *)
{
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->replaceUsingToolbarFields(this);
}

void Vx5Document::updateToolbarControls()
{
    // The location field is only requested through the lazy update, while the five parts named
    // below are refreshed at once.
    updateToolbarForNewSelection(selectedRange());
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->refreshToolbar(
            this, DocumentWindow::ToolbarViewMode | DocumentWindow::ToolbarInvisibles |
                      DocumentWindow::ToolbarDocWidth | DocumentWindow::ToolbarEncodings |
                      DocumentWindow::ToolbarLineEndings);
}

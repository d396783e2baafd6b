// How a document lays its text out: zoom steps, plain or rich text, document width, tab
// width, line spacing, wrapping, the default paragraph style and the window's zoom frame.
#include "document/Vx5Document.h"

#include "document/MenuItemTag.h"
#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/PageStrip.h"
#include "pageview/PrintInfo.h"
#include "platform/Alert.h"
#include "platform/EncodingNumbers.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphSeparators.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextContainer.h"
#include "views/ScaleFactorTable.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"
#include "views/ZoomFrame.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using platform::localized;
using platform::ParagraphStyle;
using platform::Range;

namespace {

// The caller keeps the returned handle in a local variable for as long as the work lasts, as
// changeDocumentWidth does.
std::shared_ptr<void> layoutWaitMessage(EditorServices &services)
{
    return services.showWaitMessage(localized("Wait for a while"),
                                    localized("Re-calculating the layout..."));
}

// The value of a typing attribute at a character, or the default's when the text has none.
QVariant effectiveValue(const platform::Attributes &attributes,
                        const platform::Attributes &defaults, const QString &name)
{
    return attributes.contains(name) ? attributes.value(name) : defaults.value(name);
}

} // namespace

// --- default paragraph style and text attributes

ParagraphStyle Vx5Document::defaultParaStyle(bool rich)
{
    // The style is built once and then handed out from this copy, whatever is asked for rich. A
    // change to the tab width or line spacing in the settings does not show here until
    // m_defaultParaStyle is reset, as changeTabWidth does.
    if (m_defaultParaStyle)
        return *m_defaultParaStyle;
    ParagraphStyle style;
    style.defaultTabInterval = m_settings.tabWidth;
    // A line spacing that came with the opened file goes into the settings as well, so it becomes
    // the document's own. Negative values are raised to 0, and rich text ignores it.
    if (!rich && m_openOtherAttribute && m_openOtherAttribute->lineSpacing)
        m_settings.lineSpace = float(std::max(0.0, *m_openOtherAttribute->lineSpacing));
    style.lineSpacing = m_settings.lineSpace;
    m_defaultParaStyle = style;
    return style;
}

// Builds the attributes for new text from the settings and from what came with the opened file. It
// does more than read: it also updates m_spaceWidth, may fill the cached paragraph style, and
// stops for an alert when no font is assigned.
platform::Attributes Vx5Document::defaultTextAttributes(bool rich)
{
    platform::Attributes attributes;
    const ParagraphStyle style = defaultParaStyle(rich);
    if (const std::optional<QFont> font = assignedDefaultFont(rich)) {
        attributes.insert(platform::FontAttributeName, *font);
        m_spaceWidth = float(QFontMetricsF(*font).horizontalAdvance(QLatin1Char(' ')));
    } else {
        platform::AlertSpec spec;
        spec.title = localized("The default font is not assigned!!");
        spec.message = localized("Open Preferences 'New Document' and assign the default font.");
        spec.buttons = {localized("OK")};
        platform::Alert::runModal(spec);
        // Without a font there is nothing to measure, so a fixed width stands in, and the
        // attributes returned carry no font.
        m_spaceWidth = 12;
    }
    QColor foreground = m_settings.foreColor;
    // The opened file's colour wins over the setting for plain text. Unlike the line spacing, it
    // is not written back to the settings.
    if (!rich && m_openOtherAttribute && m_openOtherAttribute->foregroundColor)
        foreground = *m_openOtherAttribute->foregroundColor;
    // An invalid colour is left out altogether, so callers have to expect attributes without a
    // foreground colour.
    if (foreground.isValid())
        attributes.insert(platform::ForegroundColorAttributeName, foreground);
    attributes.insert(platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
    if (verticalLayoutFlag())
        attributes.insert(platform::VerticalGlyphFormAttributeName, 1);
    return attributes;
}

void Vx5Document::setTypingAttributes(const platform::Attributes &attributes)
{
    // The panes may not exist yet. The attributes are not kept for later, so a call made before
    // then has no effect.
    if (!m_splitView)
        return;
    for (Vx5SingleTextView *pane : m_splitView->textViewArray())
        pane->textView()->setTypingAttributes(attributes);
}

void Vx5Document::resetTypingAttribute()
{
    setTypingAttributes(defaultTextAttributes(isRichText()));
}

// --- writing direction

void Vx5Document::setLayoutOrientation(bool vertical)
{
    // The flag is set before the panes are touched, so whatever asks the document for its
    // direction during the turn gets the new one.
    m_settings.verticalLayoutFlag = vertical;
    if (vertical)
        setNumberVisible(false); // no number strip beside columns
    if (!m_splitView)
        return;
    for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
        platform::LayoutManager *manager = pane->layoutManager();
        manager->setAllowsNonContiguousLayout(allowsNonContiguousLayout());
        // Background layout starts again: in contiguous layout it covers all the text, so that
        // no key or click far down has to lay out the rest at once.
        manager->setBackgroundLayoutEnabled(manager->backgroundLayoutEnabled());
    }
    m_splitView->setLayoutOrientation(vertical);
    if (m_pageStrip) {
        // Pages follow the writing direction. The panes' turn re-fitted the line to the
        // window: the page's length is given back with the placement.
        m_pageStrip->setVertical(vertical);
        m_splitView->setPagePlacement(m_pageStrip, m_pageStrip->lineLength());
    }
    // Turning the text moves every line, so the selection is brought back into view once the new
    // layout is set up.
    if (Vx5TextView *view = prevTextView())
        view->scrollRangeToVisible(view->selectedRange());
}

void Vx5Document::MakeHoriOrVertText(QAction *)
{
    setLayoutOrientation(!verticalLayoutFlag());
}

// --- plain and rich text

void Vx5Document::MakePlainOrRichText(QAction *)
{
    // Going to plain text asks first if styling would be lost and the alert is still switched on.
    // Going to rich text, or converting empty text, loses nothing and happens at once.
    const bool toPlain = isRichText();
    const qsizetype length = m_textStorage->length();
    bool losesStyling = false;
    if (toPlain && length > 0 &&
        platform::UserDefaults::standard().boolForKey(settingskey::alertPlainText)) {
        Range run;
        const platform::Attributes first = m_textStorage->attributedString().attributesAt(0, &run);
        const platform::Attributes defaults = defaultTextAttributes(true);
        // The first run being shorter than the text means that the attributes change somewhere,
        // and plain text cannot keep that.
        losesStyling = run.length < length;
        // One run covers the text here, so comparing its attributes with the defaults is enough.
        // An attribute the text lacks counts as the default, so its absence alone does not raise
        // the alert.
        for (auto it = defaults.cbegin(); it != defaults.cend() && !losesStyling; ++it)
            losesStyling = effectiveValue(first, defaults, it.key()) != it.value();
        // The other direction: a typing attribute that the defaults do not have at all is also
        // styling that would go.
        for (auto it = first.cbegin(); it != first.cend() && !losesStyling; ++it)
            losesStyling =
                platform::TextViewBase::isTypingAttribute(it.key()) && !defaults.contains(it.key());
    }
    if (!losesStyling) {
        doToggleRich();
        return;
    }
    platform::AlertSpec spec;
    spec.title = localized("Convert document to plain text?");
    spec.message =
        localized("Converting will lose fonts, colors, and other text styles in the document.");
    spec.buttons = {localized("OK"), localized("Don't show this alert from now on."),
                    localized("Cancel")};
    spec.window = windowWidget();
    // The sheet is answered later, and the document may be closed by then. The guarded pointer
    // turns null in that case and the answer is dropped.
    QPointer<Vx5Document> self = this;
    platform::Alert::beginSheet(spec, [self](int button) {
        // Buttons in order: OK (1), don't show again (0), Cancel (-1).
        static const int codes[] = {1, 0, -1};
        // An index outside the three buttons is treated as Cancel, so the table is not read beyond
        // its end.
        if (self)
            self->didEndToggleRichSheet(button >= 0 && button < 3 ? codes[button] : -1);
    });
}

// Takes the codes mapped in MakePlainOrRichText. Both 1 and 0 convert, 0 also switches the alert
// off for later conversions, and -1 leaves the document alone.
void Vx5Document::didEndToggleRichSheet(int returnCode)
{
    if (returnCode == 0)
        platform::UserDefaults::standard().setBool(settingskey::alertPlainText, false);
    if (returnCode == 0 || returnCode == 1)
        doToggleRich();
}

// Switches the kind of text and cuts the tie to the file on disk, because a file of the old kind
// no longer suits the content. A document that had a file becomes untitled and keeps the old name,
// with a new extension, as its title.
void Vx5Document::doToggleRich()
{
    // Taken now because m_documentName is cleared further down, and the new title is made from it.
    const QString fileName = isUntitled() ? QString() : QFileInfo(m_documentName).fileName();
    setRichText(!isRichText());
    m_convertedDocument = false;
    const auto &defaults = platform::UserDefaults::standard();
    QString format;
    if (isRichText()) {
        // Rich text has no text encoding of its own, so the value is cleared. Going back to plain
        // text sets the default encoding again and not the one the file once had.
        m_saveFormat.encoding.reset();
        format = QStringLiteral("%1.rtf");
    } else {
        m_saveFormat.setEncodingNumber(platform::stringEncodingFromNumber(
            quint32(defaults.integerForKey(settingskey::defaultEncodingValue))));
        format = QStringLiteral("%1.txt");
    }
    m_saveFormat.lineEndings =
        lineEndingFromNumber(defaults.integerForKey(settingskey::defaultLineEndings));
    // An empty document has nothing to lose when it closes, so it is not marked as changed.
    if (m_textStorage->length() > 0)
        setDocumentEdited(true);
    // A document that was already untitled has no file to let go of and keeps its title.
    if (fileName.isEmpty())
        return;
    // Just the last extension is exchanged: report.v2.txt becomes report.v2.rtf.
    const QString title = format.arg(QFileInfo(fileName).completeBaseName());
    m_documentName.clear();
    m_revertFileName.clear();
    m_fileType.clear();
    (void)untitledDocumentName(false); // an untitled document keeps its number
    makeFirstResponder();
    setTabLabel(title);
    applyTitleToWindow();
}

// Turning to rich text changes the flag, the panes and the document type but leaves the characters
// as they look. Turning to plain text also strips the styling and puts the defaults in its place.
// The signal goes out last in both cases, when the text and the panes already agree with it.
void Vx5Document::setRichText(bool rich)
{
    m_settings.plainTextFlag = !rich;
    if (m_splitView)
        m_splitView->setRichText(rich);
    if (rich) {
        m_revertDocumentType = DocumentTypeRTF;
        emit richTextChanged(true);
        return;
    }
    m_revertDocumentType = DocumentTypePlainText;
    // Fetched once, because the call may show an alert. The same values then serve the text and
    // the typing attributes.
    const platform::Attributes attributes = defaultTextAttributes(false);
    const qsizetype length = m_textStorage->length();
    if (length > 0) {
        // Only the styling goes: bookmark anchors and links stay with their characters.
        m_textStorage->beginEditing();
        for (const QString &name :
             {platform::FontAttributeName, platform::ForegroundColorAttributeName,
              platform::BackgroundColorAttributeName, platform::ParagraphStyleAttributeName}) {
            // Removing first clears values the defaults do not replace. The background colour is
            // such a case: defaultTextAttributes sets none, so it simply goes.
            m_textStorage->removeAttribute(Range{0, length}, name);
            if (attributes.contains(name))
                m_textStorage->addAttribute(Range{0, length}, name, attributes.value(name));
        }
        m_textStorage->endEditing();
    }
    // Done for empty text too, so that the first characters typed are plain.
    setTypingAttributes(attributes);
    if (m_splitView) {
        m_splitView->setTypingFont(defaultTextFont(false));
        for (Vx5SingleTextView *pane : m_splitView->textViewArray())
            pane->textView()->setDefaultParagraphStyle(defaultParaStyle(false));
    }
    emit richTextChanged(false);
}

// --- document width

float Vx5Document::paperVirtualWidth() const
{
    return float(printInfo().virtualWidth(verticalLayoutFlag()));
}

QSizeF Vx5Document::paperSize() const
{
    return printInfo().paperSize();
}

// Stores the width and its mode and has the panes lay out again. The mode is 0 for a fixed width,
// 1 to follow the window and 2 to follow the page; changeDocWidthMode passes 3 for its remaining
// item.
void Vx5Document::changeDocumentWidth(float width, int syncFlag)
{
    // Held until the method returns, so it spans the panes' new layout and the selection request
    // at the end.
    const auto wait = layoutWaitMessage(editorServices());
    if (m_splitView)
        m_splitView->changeDocumentWidth(width, syncFlag);
    m_settings.docWidthSyncFlag = syncFlag;
    m_settings.docWidth = width;
    Vx5TextView *view = m_splitView ? m_splitView->focusTextView() : nullptr;
    // The focused view is given its own selection again, with a request that names no scroll
    // position.
    if (view && view->isVisible())
        view->setSelectionChangeRequest(view->selectedRanges(), {Vx5TextView::noScrollPosition, 0},
                                        false);
}

void Vx5Document::changeDocWidthMode(QAction *sender)
{
    // Three of the four modes pass the stored width on unchanged, so it outlasts a change between
    // them. Following the page replaces it with the paper's width.
    switch (menuItemTag(sender)) {
    case menutag::format::followsWindowWidth:
        changeDocumentWidth(m_settings.docWidth, 1);
        break;
    case menutag::format::fixedWidth:
        changeDocumentWidth(m_settings.docWidth, 0);
        break;
    case menutag::format::followsPageWidth:
        changeDocumentWidth(paperVirtualWidth(), 2);
        break;
    default:
        changeDocumentWidth(m_settings.docWidth, 3);
        break;
    }
}

// --- paragraph styles: tab width and line spacing

Range Vx5Document::paragraphRangeForRange(Range range) const
{
    // Widens a range to whole paragraphs, including the separator that ends the last one. In "ab",
    // newline, "cd", newline, "ef", a caret at 4 gives {3,3}, and the range {1,2}, which ends just
    // after the first newline, gives {0,3}. Positions outside the text are clamped first.
    const qsizetype length = m_textStorage->length();
    qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    qsizetype end = std::clamp<qsizetype>(range.end(), start, length);
    while (start > 0 &&
           !platform::isParagraphSeparator(m_textStorage->characterAt(start - 1).unicode()))
        --start;
    // A range ending just after a separator does not reach into the next paragraph.
    if (end > start &&
        platform::isParagraphSeparator(m_textStorage->characterAt(end - 1).unicode()))
        return {start, end - start};
    while (end < length &&
           !platform::isParagraphSeparator(m_textStorage->characterAt(end).unicode()))
        ++end;
    // Takes in the separator itself. The last paragraph may have none, and the range then ends
    // with the text.
    if (end < length)
        ++end;
    return {start, end - start};
}

// Sets paragraph styles run by run and records the runs' former styles for undo, so undo and
// redo take the same road.
void Vx5Document::applyParagraphStylesUndoably(const QList<QPair<Range, QVariant>> &styles)
{
    // Gathered before anything changes, and run by run, since one range may cover several styles.
    // A run without a style is recorded as an invalid value, which makes undo remove the attribute
    // again.
    QList<QPair<Range, QVariant>> former;
    for (const auto &[range, style] : styles) {
        m_textStorage->attributedString().runs().enumerate(
            range, [&](Range run, const platform::Attributes &attributes) {
                former.append({run, attributes.value(platform::ParagraphStyleAttributeName)});
                return true;
            });
    }
    // The edits are bracketed so that the storage handles them as one change and not once for each
    // range.
    m_textStorage->beginEditing();
    for (const auto &[range, style] : styles) {
        if (style.isValid())
            m_textStorage->addAttribute(range, platform::ParagraphStyleAttributeName, style);
        else
            m_textStorage->removeAttribute(range, platform::ParagraphStyleAttributeName);
    }
    m_textStorage->endEditing();
    platform::UndoManager *undo = m_undoManager.get();
    Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr;
    // Registered after the change, and just when undo is on. A document without a view yet still
    // records it, while a view that does not allow undo prevents it.
    if (undo && undo->isUndoRegistrationEnabled() && (!view || view->allowsUndo())) {
        QPointer<Vx5Document> self = this;
        undo->registerUndo([self, former] {
            if (self)
                self->applyParagraphStylesUndoably(former);
        });
    }
}

// Sets the interval for the whole text when plain, or for the selected paragraphs when rich, and
// for what is typed next in each pane. A width that is zero, negative or not a number changes
// nothing.
void Vx5Document::changeTabWidth(float width)
{
    // A zero interval would put every tab stop where the tab starts.
    if (!(width > 0))
        return;
    m_settings.tabWidth = width;
    const qsizetype length = m_textStorage->length();
    const Range selection = selectedRange();
    ParagraphStyle style;
    if (length > 0) {
        // A caret at the end of the text has no character of its own, so the last one is read: in
        // 10 characters, a caret at 10 reads 9.
        const qsizetype at = std::min(selection.location, length - 1);
        const QVariant value = m_textStorage->attributedString().attributeAt(
            platform::ParagraphStyleAttributeName, at);
        style = value.canConvert<ParagraphStyle>() ? value.value<ParagraphStyle>()
                                                   : defaultParaStyle(isRichText());
    }
    style.defaultTabInterval = width;
    // Explicit tab stops would take precedence over the interval and hide the new width, so they
    // go.
    style.tabStops.clear();
    // One style, read where the selection starts, is laid over this whole range. Rich paragraphs
    // selected together therefore take the first one's style, not just its tab width.
    const Range range = isRichText() ? paragraphRangeForRange(selection) : Range{0, length};
    if (m_splitView) {
        for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
            platform::Attributes typing = pane->textView()->typingAttributes();
            typing.insert(platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
            pane->textView()->setTypingAttributes(typing);
        }
    }
    if (range.length > 0) {
        // Grouping makes the change one step for the user. The begin and the end are guarded
        // alike, so the two stay balanced.
        if (m_undoManager)
            m_undoManager->beginUndoGrouping();
        applyParagraphStylesUndoably({{range, QVariant::fromValue(style)}});
        if (m_undoManager)
            m_undoManager->endUndoGrouping();
    }
    // The cached style still has the old interval. Dropping it makes the next call build one from
    // the tab width stored at the top.
    m_defaultParaStyle.reset();
    const ParagraphStyle fresh = defaultParaStyle(isRichText());
    // Rich text keeps the style of the paragraphs it did not touch.
    if (m_splitView && !isRichText()) {
        for (Vx5SingleTextView *pane : m_splitView->textViewArray())
            pane->textView()->setDefaultParagraphStyle(fresh);
    }
    // The new style has just been laid over all of the plain text, so the indent of wrapped lines
    // is applied again, after it and not before.
    if (m_settings.wrappedLineIndentFlag && !isRichText() && length > 0)
        doWrappedLineIndentRange(Range{0, length});
}

// Changes the spacing of each run's own style, so tab stops and the rest of a paragraph's style
// stay as they are. Plain text changes throughout and remembers the value in the settings; rich
// text changes in the selected paragraphs.
void Vx5Document::setlineSpace(float spacing)
{
    const qsizetype length = m_textStorage->length();
    // Written this way round, the test also turns away a value that is not a number. Zero is
    // allowed. Empty text returns before the setting is touched.
    if (length == 0 || !(spacing >= 0))
        return;
    Range range{0, length};
    if (isRichText())
        range = paragraphRangeForRange(selectedRange());
    else
        m_settings.lineSpace = spacing;
    // The new styles are collected first and applied after the walk, because setting attributes
    // during it would change the very runs being walked.
    QList<QPair<Range, QVariant>> styles;
    m_textStorage->attributedString().runs().enumerate(
        range, [&](Range run, const platform::Attributes &attributes) {
            const QVariant value = attributes.value(platform::ParagraphStyleAttributeName);
            ParagraphStyle style = value.canConvert<ParagraphStyle>()
                                       ? value.value<ParagraphStyle>()
                                       : defaultParaStyle(isRichText());
            style.lineSpacing = spacing;
            styles.append({run, QVariant::fromValue(style)});
            return true;
        });
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    applyParagraphStylesUndoably(styles);
    if (m_undoManager)
        m_undoManager->endUndoGrouping();
}

// Reports the spacing at one place, not a mixture: a selection answers for its first character.
// Empty text has no characters to ask, so the first view's typing attributes answer instead.
float Vx5Document::linespaceForRange(Range range) const
{
    const qsizetype length = m_textStorage->length();
    QVariant value;
    if (length == 0) {
        if (Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr)
            value = view->typingAttributes().value(platform::ParagraphStyleAttributeName);
    } else {
        qsizetype at = range.location;
        // A caret belongs to the character before it, so a caret just after a separator reads the
        // paragraph that the separator ends. At position 0 the first character is read.
        if (range.length == 0 && at > 0)
            --at;
        value = m_textStorage->attributedString().attributeAt(
            platform::ParagraphStyleAttributeName, std::clamp<qsizetype>(at, 0, length - 1));
    }
    if (value.canConvert<ParagraphStyle>())
        return float(value.value<ParagraphStyle>().lineSpacing);
    // Reached when the place has no paragraph style. This method is const and does not build the
    // default style, so without a cached one the answer is 0.
    return m_defaultParaStyle ? float(m_defaultParaStyle->lineSpacing) : 0.0f;
}

// --- wrapping, indent and colours

void Vx5Document::changeWordwrappingMode(QAction *sender)
{
    // The three menu tags follow one another, so the distance from the first is the mode, 0 to 2.
    // Any other tag falls outside that range and is ignored, as is the mode already in use.
    const int mode = menuItemTag(sender) - menutag::format::wordWrappingStandard;
    if (mode == m_settings.wordWrappingMode || mode < 0 || mode > 2)
        return;
    setWordWrappingMode(mode);
    // The wrapping affects every line, so each layout manager on this storage has to drop its
    // whole layout, not just the focused pane's.
    for (platform::LayoutManager *manager : m_textStorage->layoutManagers())
        manager->invalidateAllLayout();
}

void Vx5Document::setIndentWrappedLineFlag(bool on, int value)
{
    m_settings.wrappedLineIndentFlag = on;
    // The field is 8 bits wide. Clamping turns 200 into 127, where a bare conversion would wrap
    // round to -56.
    m_settings.wrappedLineIndentValue = qint8(std::clamp(value, -128, 127));
    const qsizetype length = m_textStorage->length();
    // Runs when the flag is turned off as well, so existing text follows the change both ways. The
    // settings above have to be stored first.
    if (length > 0)
        doWrappedLineIndentRange(Range{0, length});
}

// Plain text has one colour, so all of it is recoloured. Rich text keeps the colours of its
// characters, and the new one goes to the panes and to what is typed next. The colour is set
// straight on the storage, with no undo step registered here.
void Vx5Document::changeForeColor(const QColor &color)
{
    setForeColor(color);
    if (!isRichText() && m_textStorage->length() > 0) {
        m_textStorage->addAttribute(Range{0, m_textStorage->length()},
                                    platform::ForegroundColorAttributeName, color);
    }
    if (m_splitView) {
        for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
            pane->layoutManager()->setTextColor(color);
            // The other typing attributes are read back and kept, and just the colour is
            // exchanged.
            platform::Attributes typing = pane->textView()->typingAttributes();
            typing.insert(platform::ForegroundColorAttributeName, color);
            pane->textView()->setTypingAttributes(typing);
            pane->textView()->viewport()->update();
        }
    }
}

// --- the window's zoom frame

QRect Vx5Document::windowWillUseStandardFrame(const QRect &) const
{
    // Collects the measures that ZoomFrame needs to work out the zoomed window. The proposed frame
    // passed in is not used, and without a window the result is a null rectangle.
    QWidget *w = windowWidget();
    if (!w)
        return {};
    views::ZoomFrame::Input input;
    input.widthMode = m_settings.docWidthSyncFlag;
    input.documentWidth = m_settings.docWidth;
    input.scale = m_settings.scaleFactor;
    // The paper is measured in points, so it is brought to layout units before it joins the other
    // measures.
    input.paper = paperSize() * pageview::PrintInfo::layoutUnitsPerPoint();
    if (m_splitView) {
        // The first pane stands for them all. For an empty list value(0) gives a null pointer, and
        // the column and scroller widths are then not set here.
        if (Vx5SingleTextView *pane = m_splitView->textViewArray().value(0)) {
            input.numberColumnWidth =
                pane->numberScrollView()->isVisible() ? pane->numberScrollView()->width() : 0;
            input.scrollerWidth = pane->textView()->verticalScrollBar()->sizeHint().width();
        }
    }
    const QWidget *content = editingView();
    // What the window needs around the editing area: a window of 800 by 600 with content of 780 by
    // 540 leaves 20 by 60. Without an editing view, QSize() is an invalid size and not zero by
    // zero.
    input.chrome = content ? w->size() - content->size() : QSize();
    return views::ZoomFrame::frame(input, w->geometry());
}

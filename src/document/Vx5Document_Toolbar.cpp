// The document's side of the window toolbar: the controls follow this document and its
// selection, and what they ask (line ending, encoding, width, font and size, find) is done
// here. Selection changes only request the lazy update, so a burst of moves costs one refresh.
#include "document/Vx5Document.h"

#include "document/EncodingPopUpButton.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "app/Vx5KeyState.h"
#include "platform/EncodingNumbers.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarFieldMenus.h"
#include "windows/Vx6ToolbarPopupButton.h"

#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using platform::Range;

namespace {
constexpr double kSmallestSize = 5;
constexpr double kLargestSize = 500;
constexpr quint32 kLineFeed = 3;

double clampedSize(double size)
{
    return std::clamp(size, kSmallestSize, kLargestSize);
}

std::function<QFont(const QFont &)> sizeSteppedBy(double points)
{
    return [points](const QFont &font) {
        QFont changed = font;
        changed.setPointSizeF(clampedSize(font.pointSizeF() + points));
        return changed;
    };
}

int senderTag(const QAction *sender)
{
    return sender ? sender->data().toInt() : -1;
}
} // namespace

bool Vx5Document::isToolbarControlShown(Vx6ToolbarItem *item) const
{
    Vx6Toolbar *toolbar = m_windowController ? m_windowController->docToolbar() : nullptr;
    return item && toolbar && !toolbar->isHidden();
}

// --- following the selection

void Vx5Document::updateToolbarForNewSelection(Range)
{
    Vx6WindowController *wc = m_windowController;
    if (!wc)
        return;
    const bool wanted = isToolbarControlShown(wc->activeLocationItem()) ||
                        isToolbarControlShown(wc->activeRulerGaugeItem()) ||
                        isToolbarControlShown(wc->activeFontMenuItem()) ||
                        isToolbarControlShown(wc->activeCharSizeMenuItem());
    if (wanted)
        requestLazyUpdateFor(LazyUpdateToolbarLocation);
}

void Vx5Document::updateToolbarLocationFieldForRange(Range range)
{
    Vx6WindowController *wc = m_windowController;
    if (!wc || wc->currentDocument() != this)
        return;
    if (wc->activeRulerGaugeItem())
        wc->rulerGaugeView()->updateLocation(range.location);
    if (wc->activeLocationItem())
        wc->locationField()->updateLocation(range.location);
    if (wc->activeFontMenuItem() || wc->activeCharSizeMenuItem())
        updateToolarFontMenuForRange(range);
}

void Vx5Document::updateToolarFontMenuForRange(Range range)
{
    Vx6WindowController *wc = m_windowController;
    Vx6Toolbar *toolbar = wc ? wc->docToolbar() : nullptr;
    if (!toolbar || toolbar->isHidden())
        return;
    const QFont font = fontForRange(range);
    if (font.family().isEmpty())
        return;
    if (wc->activeFontMenuItem())
        wc->fontPopupMenu()->setSelectionWithFontName(font.family());
    if (wc->activeCharSizeMenuItem() && font.pointSizeF() > 0.01)
        wc->charSizeMenu()->setEditText(QString::number(font.pointSizeF()));
}

QFont Vx5Document::fontForRange(Range range) const
{
    const qsizetype length = m_textStorage->length();
    if (length > 0 && range.length > 0 && range.location < length) {
        const QVariant font = m_textStorage->attributeAt(platform::FontAttributeName,
                                                         range.location);
        if (font.isValid())
            return font.value<QFont>();
    }
    Vx5TextView *view = focusTextView() ? focusTextView() : firstPaneTextView();
    const QVariant typing =
        view ? view->typingAttributes().value(platform::FontAttributeName) : QVariant();
    return typing.isValid() ? typing.value<QFont>() : defaultTextFont(isRichText());
}

void Vx5Document::updateViewModeButtons()
{
    Vx6WindowController *wc = m_windowController;
    if (!wc || !wc->activeViewModeItem() || docWindowType() > 1)
        return;
    wc->viewModeButtons()->leftButton()->setChecked(docWindowType() == 0);
    wc->viewModeButtons()->rightButton()->setChecked(docWindowType() == 1);
}

void Vx5Document::updateInvisiblesButtons()
{
    Vx6WindowController *wc = m_windowController;
    if (!wc || !wc->activeInvisiblesItem())
        return;
    wc->invisiblesButtons()->leftButton()->setChecked(showsInvisibles() != 0);
    wc->invisiblesButtons()->rightButton()->setChecked(showsControlCharacters());
}

bool Vx5Document::updateDocWidthMenuButton()
{
    Vx6WindowController *wc = m_windowController;
    Vx6ToolbarPopupButton *button = wc ? wc->docWidthMenuButton() : nullptr;
    if (!button)
        return false;
    if (!wc->activeDocWidthItem() || docWindowType() == 1) {
        button->setEnabled(false);
        return false;
    }
    button->setEnabled(true);
    for (QAction *entry : button->entries())
        entry->setChecked(false);
    if (QAction *current = button->entryWithTag(docWidthSyncFlag()))
        current->setChecked(true);
    return true;
}

void Vx5Document::updateToolbarEncodingsMenu()
{
    EncodingPopUpButton *menu = m_windowController ? m_windowController->toolbarEncodingMenu()
                                                   : nullptr;
    if (!menu)
        return;
    menu->selectWithNSStringEncoding(isRichText() ? platform::StringEncodings::Unicode
                                                  : openNSEncoding());
    menu->setEnabled(!isRichText());
}

void Vx5Document::updateToolbarLineEndingsMenu()
{
    QComboBox *menu = m_windowController ? m_windowController->toolbarLineEndingsMenu()
                                         : nullptr;
    if (!menu)
        return;
    const quint32 code = isRichText() ? kLineFeed : openLineEndings();
    menu->setCurrentIndex(int(std::clamp<quint32>(code, 1, 3)) - 1);
    menu->setEnabled(!isRichText());
}

// --- what the controls ask

void Vx5Document::upBaseLineClicked(QAction *sender)
{
    if (Vx5TextView *view = prevTextView(); view && isRichText())
        CheckOptionKey() ? view->superscript(sender) : view->raiseBaseline(sender);
}

void Vx5Document::downBaseLineClicked(QAction *sender)
{
    if (Vx5TextView *view = prevTextView(); view && isRichText())
        CheckOptionKey() ? view->subscript(sender) : view->lowerBaseline(sender);
}

void Vx5Document::changeLineEndingFromToolbar(quint32 lineEndings)
{
    if (lineEndings == openLineEndings() || lineEndings < 1 || lineEndings > 3)
        return;
    setOpenLineEndings(lineEndings);
    updateDrawerInformation();
    updateToolbarLineEndingsMenu();
    setDocumentEdited(true);
}

void Vx5Document::changeLineEndingFromToolbar(QAction *)
{
    if (QComboBox *menu = m_windowController ? m_windowController->toolbarLineEndingsMenu()
                                             : nullptr)
        changeLineEndingFromToolbar(quint32(menu->currentIndex() + 1));
}

void Vx5Document::changeEncodingFromToolbar(quint32 encoding)
{
    if (encoding == openNSEncoding())
        return;
    setOpenNSEncoding(encoding);
    setDocumentEdited(true);
    updateDrawerInformation();
    updateToolbarEncodingsMenu();
}

void Vx5Document::changeEncodingFromToolbar(QAction *)
{
    if (EncodingPopUpButton *menu =
            m_windowController ? m_windowController->toolbarEncodingMenu() : nullptr)
        changeEncodingFromToolbar(menu->selectedNSStringEncoding());
}

void Vx5Document::docWidthMenuSelectedFromToolbar(int tag)
{
    switch (tag) {
    case 0: {
        // The sheet starts from the fixed width, whatever the mode now is.
        const int mode = m_settings.docWidthSyncFlag;
        m_settings.docWidthSyncFlag = 0;
        showDocWidthSheet(nullptr);
        m_settings.docWidthSyncFlag = mode;
        break;
    }
    case 1:
    case 3:
        changeDocumentWidth(docWidth(), tag);
        break;
    case 2:
        setDocWidth(paperVirtualWidth());
        changeDocumentWidth(docWidth(), 2);
        break;
    default:
        return;
    }
    updateDocWidthMenuButton();
}

void Vx5Document::docWidthMenuSelectedFromToolbar(QAction *sender)
{
    Vx6ToolbarPopupButton *button =
        m_windowController ? m_windowController->docWidthMenuButton() : nullptr;
    QAction *entry = sender ? sender : button ? button->selectedEntry() : nullptr;
    docWidthMenuSelectedFromToolbar(senderTag(entry));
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
    const double points = clampedSize(size);
    changeFontAttribute(
        [points](const QFont &font) {
            QFont changed = font;
            changed.setPointSizeF(points);
            return changed;
        },
        focusTextView());
    if (Vx5TextView *view = prevTextView())
        view->setFocus(Qt::OtherFocusReason);
}

void Vx5Document::changeCharSizeFromToolbar(QAction *)
{
    QComboBox *box = m_windowController ? m_windowController->charSizeMenu() : nullptr;
    bool ok = false;
    const double size = box ? box->currentText().toDouble(&ok) : 0;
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

void Vx5Document::changeFontAttribute(const std::function<QFont(const QFont &)> &fontFor,
                                      platform::TextViewBase *askedView)
{
    Vx5TextView *first = firstPaneTextView();
    platform::TextViewBase *asked = askedView ? askedView : first;
    if (!first || !asked)
        return;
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
        if (!asked->shouldChangeTextInRange(range, m_textStorage->mid(range.location,
                                                                       range.length)))
            return;
        QVector<std::pair<Range, platform::Attributes>> runs = attributeRunsOver(range);
        for (auto &run : runs) {
            const QVariant font = run.second.value(platform::FontAttributeName);
            run.second.insert(platform::FontAttributeName,
                              map(font.isValid() ? font.value<QFont>() : fallback));
        }
        setAttributeRunsUndoably(runs);
        asked->didChangeText();
    };
    if (isRichText()) {
        const bool empty = std::all_of(selected.cbegin(), selected.cend(),
                                       [](const Range &range) { return range.isEmpty(); });
        if (empty && asked->shouldChangeTextInRange(first->selectedRange(), QString())) {
            setTypingFont(fontFor(typingFont));
            asked->didChangeText();
        }
        for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
            if (!it->isEmpty())
                changeRange(*it, fontFor);
        }
    } else {
        // Plain text has one font: the first character's, changed, goes everywhere.
        const qsizetype length = m_textStorage->length();
        const QVariant firstFont = length > 0 ? m_textStorage->attributeAt(
                                                    platform::FontAttributeName, 0)
                                              : QVariant();
        const QFont changed = fontFor(firstFont.isValid() ? firstFont.value<QFont>() : typingFont);
        setTypingFont(changed);
        if (length > 0)
            changeRange(Range{0, length}, [changed](const QFont &) { return changed; });
    }
    first->setSelectedRanges(selected);
}

// --- the search and replace fields

bool Vx5Document::isToolbarFindFieldAvailable() const
{
    return m_windowController && isToolbarControlShown(m_windowController->activeSearchItem());
}

void Vx5Document::selectAllToolbarSearchField()
{
    if (isToolbarFindFieldAvailable())
        m_windowController->searchField()->selectAll();
}

void Vx5Document::selectToolbarFindField(QAction *)
{
    if (!isToolbarFindFieldAvailable())
        return;
    Vx5TextView *focused = focusTextView();
    if (focused && focused->hasFocus())
        m_windowController->searchField()->setFocus(Qt::OtherFocusReason);
    else if (Vx5TextView *view = prevTextView())
        view->setFocus(Qt::OtherFocusReason);
}

void Vx5Document::searchUsingToolbarTextField(QAction *)
{
    Vx5TextFinder *finder = Vx6ToolbarFieldMenus::loadedFinder();
    makeFirstResponder();
    const QString text = isToolbarFindFieldAvailable()
                             ? m_windowController->searchField()->text()
                             : QString();
    if (text.isEmpty()) {
        selectToolbarFindField(nullptr);
        return;
    }
    finder->setFindString(text);
    const bool shift = CheckShiftKey();
    const bool findNext =
        platform::UserDefaults::standard().integerForKey(QStringLiteral("Vx5ToolbarFindMode")) == 0
            ? shift
            : !shift;
    if (findNext) {
        finder->findNextButtonClicked(nullptr);
        selectToolbarFindField(nullptr);
    } else {
        finder->findAllinDocument(nullptr);
    }
}

void Vx5Document::replaceUsingToolbarTextField(QAction *)
{
    Vx5TextFinder *finder = Vx6ToolbarFieldMenus::loadedFinder();
    Vx6WindowController *wc = m_windowController;
    const bool replaceShown = wc && wc->activeReplaceItem();
    const QString find = !replaceShown         ? finder->findString()
                         : wc->activeSearchItem() ? wc->searchField()->text()
                                                  : QString();
    if (find.isEmpty())
        return;
    finder->setFind(find, replaceShown ? wc->replaceField()->text() : finder->replaceString());
    finder->replaceAllinDocument(nullptr);
    QPointer<Vx5Document> self = this;
    QTimer::singleShot(100, this, [self] {
        if (self)
            self->makeFirstResponder();
    });
}

void Vx5Document::updateToolbarControls()
{
    updateToolbarForNewSelection(selectedRange());
    updateViewModeButtons();
    updateInvisiblesButtons();
    updateDocWidthMenuButton();
    updateToolbarEncodingsMenu();
    updateToolbarLineEndingsMenu();
}

// Whether a menu item is enabled for this document, its check mark and, for toggles, its
// title. The item's tag chooses the rule; a tag without a rule is enabled.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentPlugins.h"
#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {
bool userDefault(const char *key)
{
    return platform::UserDefaults::standard().boolForKey(QString::fromLatin1(key));
}

void setState(QAction *item, bool on)
{
    // Must come first: Qt shows a check mark only on a checkable action.
    item->setCheckable(true);
    item->setChecked(on);
}

// Both titles are English keys for the localization. For toggles the title names what choosing the
// item will do, not the present state: a visible ruler gives "Hide Ruler".
void setTitle(QAction *item, bool first, const char *whenFirst, const char *otherwise)
{
    item->setText(platform::localized(first ? whenFirst : otherwise));
}

// The other items of the menus the item sits in, with the given tag.
QList<QAction *> siblingsWithTag(const QAction *item, int tag)
{
    QList<QAction *> found;
    for (QObject *object : item->associatedObjects()) {
        // An action can also sit in toolbars or other widgets; the cast keeps only the menus. An
        // action without data counts as tag 0.
        if (auto *menu = qobject_cast<QMenu *>(object)) {
            for (QAction *action : menu->actions())
                if (action->data().toInt() == tag)
                    found.append(action);
        }
    }
    return found;
}

bool clipboardOffers(bool rtf)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (!rtf)
        return data->hasText();
    // Rich text can be offered under either of two MIME names, so one of them is enough.
    return data->hasFormat(QStringLiteral("text/rtf")) ||
           data->hasFormat(QStringLiteral("application/rtf"));
}

} // namespace

// The return value only says whether the item is enabled; title and check mark are set on the item
// along the way, despite the const on the document. A null item counts as enabled.
bool Vx5Document::validateMenuItem(QAction *item) const
{
    if (!item)
        return true;
    const int tag = item->data().toInt();
    // Plug-ins are asked before the rules below, and an answer of theirs is final, even for a tag
    // that has a rule here. No answer falls through to the switch.
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed()) {
        if (const std::optional<bool> answer = plugins->validatePluginMenuItem(item, this))
            return *answer;
    }
    const bool windowView = docWindowType() == 0;
    // The storage may be null here, which counts as an empty text.
    const qsizetype length = m_textStorage ? m_textStorage->length() : 0;
    const bool hasSelection = selectedRange().length > 0;
    const Vx5SplitView *view = m_splitView;
    // The split view's own line number settings win; the document's values serve only while there
    // is no view.
    const bool numbersShown = view ? view->numberVisible() : lineNumberVisible();
    const int numberMode = view ? view->numberMode() : lineNumberMode();
    // Only the low eight bits are used, one for each kind of invisible character in the cases
    // below.
    const int invisibles = showsInvisibles() & 0xFF;
    using namespace menutag;

    switch (tag) {
    case file::save:
        // An empty document can be saved even when unedited; the setting lifts the condition
        // altogether.
        return userDefault(settingskey::enableAlwaysSaving) || isDocumentEdited() || length == 0;
    case file::revert:
        setTitle(item, userDefault(settingskey::openSimpleRevert), "Revert", "Revert...");
        return !revertFileName().isEmpty();
    case file::saveSelection:
    case file::printSelection:
    case edit::copy:
    case edit::addToMarkList:
    case texttools::useSelectionAsPrefix:
        return hasSelection;
    case edit::autoIndent:
        setState(item, autoIndent());
        return true;
    case edit::pasteAsPlainText:
        return clipboardOffers(false);
    case edit::pasteAsRichText:
        return clipboardOffers(true);
    case edit::copyAsPlainOrRichText:
        setTitle(item, isRichText(), "Copy as plain text", "Copy as rich text");
        return hasSelection;
    case format::raiseBaseline:
    case format::lowerBaseline:
        return isRichText() && windowView;
    case format::shiftLeft:
    case format::shiftRight:
        return canShiftLines();
    case format::insertDate:
    case format::insertTime:
        return canStampDateAndTime();
    case edit::completion:
        setState(item, isAutoCompletion());
        return true;
    case file::checkEncodingCompatibility:
        return canCheckEncodingCompatibility();
    case view::showRuler:
        setTitle(item, rulerVisible(), "Hide Ruler", "Show Ruler");
        // The ruler unit entry has a tag of its own but is enabled from here, in each menu that
        // also holds the ruler item.
        for (QAction *units : siblingsWithTag(item, view::rulerUnit))
            units->setEnabled(true);
        return true;
    case view::lineNumbersHidden:
    case view::lineNumbersNarrow:
    case view::lineNumbersWide:
        // The three items act as one choice: hidden when no numbers are shown, otherwise narrow at
        // width 24 and wide at 40. With another width, neither of those two is checked. The marks
        // are also kept up to date in vertical layout, where the items are disabled.
        setState(item, tag == view::lineNumbersHidden
                           ? !numbersShown
                           : numbersShown &&
                                 lineNumberWidth() == (tag == view::lineNumbersNarrow ? 24 : 40));
        return !verticalLayoutFlag();
    case view::showControlCharacters:
        setTitle(item, showsControlCharacters(), "Hide ControlCharacters",
                 "Show ControlCharacters");
        return true;
    case view::wrapToPageOrWindow:
        // Other window types keep whatever title the item has.
        if (docWindowType() == 0 || docWindowType() == 1)
            setTitle(item, windowView, "Wrap To Page", "Wrap To Window");
        return true;
    case view::rulerUnitPoints:
    case view::rulerUnitCentimeters:
    case view::rulerUnitInches:
    case view::rulerUnitCharacters:
        // The distance from the first tag of the group is compared with the stored value, so these
        // tags must stay consecutive and in the order of the unit numbers. With rulerUnit() at 2,
        // the item two tags after points is checked. The line number units and word wrapping modes
        // below work the same way.
        setState(item, rulerUnit() == tag - view::rulerUnitPoints);
        return true;
    case view::lineNumberUnitLine:
    case view::lineNumberUnitParagraph:
        setState(item, numberMode == tag - view::lineNumberUnitLine);
        return true;
    case view::invisibleLineEndings:
    case view::invisibleTabs:
    case view::invisibleSpaces:
    case view::invisibleFullWidthSpaces:
        // This group uses bits 0 to 3 in tag order: the tag one above invisibleLineEndings tests 1
        // << 1, so a mask of 0x02 checks only that item.
        setState(item, invisibles & (1 << (tag - view::invisibleLineEndings)));
        return true;
    case view::showInvisibles:
        setTitle(item, invisibles != 0, "Hide Them", "Show Them");
        return true;
    case view::invisibleNoBreakSpaces:
    case view::invisibleLineSeparators:
    case view::invisibleFormFeeds:
    case view::invisibleVerticalTabs:
        // The second group continues at bit 4, hence the added 4: the tag two above
        // invisibleNoBreakSpaces tests bit 6, 0x40.
        setState(item, invisibles & (1 << (tag - view::invisibleNoBreakSpaces + 4)));
        return true;
    case view::recolor:
    case view::colorWhileTyping: {
        // Coloring needs a chosen coloring set and plain text. The check mark follows the same
        // condition, so colorWhileTyping shows unchecked while disabled, even if the flag is on.
        const bool enabled = !m_syntaxColoringName.isEmpty() && !isRichText();
        if (tag == view::colorWhileTyping)
            setState(item, enabled && m_continousColoringCheck);
        return enabled;
    }
    case view::showDrawer:
        setTitle(item, drawerStateForSave() >= 0, "Hide Drawer", "Show Drawer");
        return true;
    case view::bookmarksFromFindResults:
        return canImportFromFindResults();
    case format::link:
        return isRichText() && !hasAttachments();
    case format::documentWidthSheet:
    case view::wrapToWindow:
        return windowView;
    case format::followsWindowWidth:
        // docWidthSyncFlag() holds one value for the four width items: 0 fixed width, 1 window, 2
        // page, 3 no wrapping. So at most one of them is checked.
        setState(item, docWidthSyncFlag() == 1);
        return windowView;
    case format::fixedWidth:
        // The title contains the current width, so it is built anew at each validation.
        item->setText(fixedWidthTitle());
        setState(item, docWidthSyncFlag() == 0);
        return windowView;
    case format::followsPageWidth:
        setState(item, docWidthSyncFlag() == 2);
        return windowView;
    case format::noWrapping:
        setState(item, docWidthSyncFlag() == 3);
        return windowView;
    case format::makePlainOrRichText:
        setTitle(item, !isRichText(), "Make Rich Text", "Make Plain Text");
        return true;
    case format::preventEditing:
        setTitle(item, isEditable(), "Prevent Editing", "Allow Editing");
        return true;
    case format::allowHyphenation:
        setTitle(item, hyphenationFactor() > 0, "Disallow Hyphenation", "Allow Hyphenation");
        return true;
    case format::tabWidth:
        return !isRichText();
    case format::wordWrappingStandard:
    case format::wordWrappingJapanese:
    case format::wordWrappingAnyCharacter:
        setState(item, wordWrappingMode() == tag - format::wordWrappingStandard);
        return true;
    case format::wrappedLineIndent:
        return isRichText() && length > 0;
    case format::list:
    case format::table:
        return isRichText();
    case format::makeLayoutVerticalOrHorizontal:
        setTitle(item, verticalLayoutFlag(), "Make Layout Horizontal", "Make Layout Vertical");
        return true;
    case toolbar::goToFindField:
        return isToolbarFindFieldAvailable();
    case html::viewSource:
        return isRichText();
    case html::previewInBrowser:
    case html::previewInAllBrowsers:
        return isHTMLSource();
    default:
        break;
    }
    // Coloring sets and browsers have ranges of tags rather than single ones, so they are tested
    // after the switch.
    if (tag >= view::firstColoringSet && tag <= view::lastColoringSet) {
        // A coloring set is recognised by the item's text, not its tag: the menu text must equal
        // the stored name exactly for the check mark to appear.
        setState(item, !m_syntaxColoringName.isEmpty() && item->text() == m_syntaxColoringName);
        return !isRichText();
    }
    if (tag >= view::firstBrowser && tag <= view::lastBrowseItem)
        return isHTMLSource();
    return true; // other tags, and the plug-in ranges while no plug-in is loaded
}

QString Vx5Document::fixedWidthTitle() const
{
    // Keeps the unit within the four known ones before it is used for the conversion.
    const int unit = std::clamp(rulerUnit(), 0, 3);
    const double padding = platform::TextContainer::DefaultLineFragmentPadding;
    // The padding lies on both sides of the line, so it is taken off twice before converting. With
    // a docWidth of 500, a padding of 5 and a factor of 10, this gives 49.00.
    double width = (docWidth() - 2 * padding) / editorServices().unitConversionFactor(unit);
    // Unit 3 with wrapping mode 1 shows one less, so 49 becomes 48.
    if (unit == 3 && wordWrappingMode() == 1)
        width -= 1;
    // The placeholders are replaced as literal text after the translation is looked up, so a
    // translation must keep "%3.2f" and "%@" exactly as written.
    return platform::localized("Fixed Width (%3.2f %@)")
        .replace(QStringLiteral("%3.2f"), QString::asprintf("%3.2f", width))
        .replace(QStringLiteral("%@"), rulerUnitName());
}

void Vx5Document::toggleShowsInvisible(QAction *sender)
{
    // Passes the item's tag to the overload that takes a number; without a sender the tag is 0.
    toggleShowsInvisible(sender ? sender->data().toInt() : 0);
}

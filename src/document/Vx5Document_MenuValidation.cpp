// Whether a menu item is enabled for this document, its check mark and, for toggles, its
// title. The item's tag chooses the rule; a tag without a rule is enabled.
#include "document/Vx5Document.h"

#include "app/Vx5DocumentController.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {
QString localized(const char *text)
{
    return platform::localizedString(QString(), QString::fromUtf8(text));
}

bool userDefault(const char *key)
{
    return platform::UserDefaults::standard().boolForKey(QString::fromLatin1(key));
}

void setState(QAction *item, bool on)
{
    item->setCheckable(true);
    item->setChecked(on);
}

void setTitle(QAction *item, bool first, const char *whenFirst, const char *otherwise)
{
    item->setText(localized(first ? whenFirst : otherwise));
}

// The other items of the menus the item sits in, with the given tag.
QList<QAction *> siblingsWithTag(const QAction *item, int tag)
{
    QList<QAction *> found;
    for (QObject *object : item->associatedObjects()) {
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
    return data->hasFormat(QStringLiteral("text/rtf")) ||
           data->hasFormat(QStringLiteral("application/rtf"));
}

constexpr int kHtmlSourceType = -4;
} // namespace

bool Vx5Document::validateMenuItem(QAction *item) const
{
    if (!item)
        return true;
    const int tag = item->data().toInt();
    const bool windowView = docWindowType() == 0;
    const qsizetype length = m_textStorage ? m_textStorage->length() : 0;
    const bool hasSelection = selectedRange().length > 0;
    const Vx5SplitView *view = m_splitView;
    const bool numbersShown = view ? view->numberVisible() : lineNumberVisible();
    const int numberMode = view ? view->numberMode() : lineNumberMode();
    const int invisibles = showsInvisibles() & 0xFF;

    switch (tag) {
    case 110600:
        return userDefault("Vx5EnableAlwaysSaving") || isDocumentEdited() || length == 0;
    case 110900:
        setTitle(item, userDefault("Vx5OpenSimpleRever"), "Revert", "Revert...");
        return !revertFileName().isEmpty();
    case 111400: case 111500: case 120400: case 122200: case 182200:
        return hasSelection;
    case 121200:
        setState(item, autoIndent());
        return true;
    case 121600:
        return clipboardOffers(false);
    case 121700:
        return clipboardOffers(true);
    case 121800:
        setTitle(item, isRichText(), "Copy as plain text", "Copy as rich text");
        return hasSelection;
    case 140205: case 140206:
        return isRichText() && windowView;
    case 141700: case 141800:
        return canShiftLines();
    case 141910: case 141920:
        return canStampDateAndTime();
    case 122100:
        setState(item, isAutoCompletion());
        return canCompleteWords();
    case 130200:
        setTitle(item, rulerVisible(), "Hide Ruler", "Show Ruler");
        for (QAction *units : siblingsWithTag(item, 130600))
            units->setEnabled(true);
        return true;
    case 130301: case 130302: case 130303:
        setState(item, tag == 130301 ? !numbersShown
                                     : numbersShown && lineNumberWidth() ==
                                                           (tag == 130302 ? 24 : 40));
        return !verticalLayoutFlag();
    case 130400:
        setTitle(item, showsControlCharacters(), "Hide ControlCharacters",
                 "Show ControlCharacters");
        return true;
    case 130500:
        if (docWindowType() == 0 || docWindowType() == 1)
            setTitle(item, windowView, "Wrap To Page", "Wrap To Window");
        return true;
    case 130601: case 130602: case 130603: case 130604:
        setState(item, rulerUnit() == tag - 130601);
        return true;
    case 130701: case 130702:
        setState(item, numberMode == tag - 130701);
        return true;
    case 131001: case 131002: case 131003: case 131004:
        setState(item, invisibles & (1 << (tag - 131001)));
        return true;
    case 131005:
        setTitle(item, invisibles != 0, "Hide Them", "Show Them");
        return true;
    case 131006: case 131007: case 131008: case 131009:
        setState(item, invisibles & (1 << (tag - 131002)));
        return true;
    case 131101: case 131102:
        // No language set is ever chosen until colouring arrives.
        if (tag == 131102)
            setState(item, false);
        return false;
    case 131200:
        setTitle(item, drawerStateForSave() >= 0, "Hide Drawer", "Show Drawer");
        return true;
    case 131221:
        return canImportFromFindResults();
    case 131400:
        return isRichText() && !hasAttachments();
    case 140400: case 140499:
        return windowView;
    case 140401:
        setState(item, docWidthSyncFlag() == 1);
        return windowView;
    case 140402:
        item->setText(fixedWidthTitle());
        setState(item, docWidthSyncFlag() == 0);
        return windowView;
    case 140403:
        setState(item, docWidthSyncFlag() == 2);
        return windowView;
    case 140404:
        setState(item, docWidthSyncFlag() == 3);
        return windowView;
    case 140500:
        setTitle(item, !isRichText(), "Make Rich Text", "Make Plain Text");
        return true;
    case 140600:
        setTitle(item, isEditable(), "Prevent Editing", "Allow Editing");
        return true;
    case 140700:
        setTitle(item, hyphenationFactor() > 0, "Disallow Hyphenation", "Allow Hyphenation");
        return true;
    case 140800:
        return !isRichText();
    case 140901: case 140902: case 140903:
        setState(item, wordWrappingMode() == tag - 140901);
        return true;
    case 141200:
        return isRichText() && length > 0;
    case 141300: case 141400:
        return isRichText();
    case 141500:
        setTitle(item, verticalLayoutFlag(), "Make Layout Horizontal", "Make Layout Vertical");
        return true;
    case 171600:
        return isToolbarFindFieldAvailable();
    default:
        break;
    }
    if (tag >= 131103 && tag <= 131199) {
        setState(item, false);
        return !isRichText();
    }
    if (tag >= 131301 && tag <= 131399)
        return revertDocumentType() == kHtmlSourceType;
    return true; // other tags, and the plug-in ranges while no plug-in is loaded
}

QString Vx5Document::fixedWidthTitle() const
{
    const int unit = std::clamp(rulerUnit(), 0, 3);
    const double padding = platform::TextContainer::DefaultLineFragmentPadding;
    double width = (docWidth() - 2 * padding) / gUnitConversionFactor[unit];
    if (unit == 3 && wordWrappingMode() == 1)
        width -= 1;
    return localized("Fixed Width (%3.2f %@)")
        .replace(QStringLiteral("%3.2f"), QString::asprintf("%3.2f", width))
        .replace(QStringLiteral("%@"), rulerUnitName());
}

void Vx5Document::toggleShowsInvisible(QAction *sender)
{
    toggleShowsInvisible(sender ? sender->data().toInt() : 0);
}

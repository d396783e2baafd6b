// The window's side of what its documents show in the toolbar and drawers: the controls follow
// the document and its selection, and what the controls hold is read back for its commands.
// Only controls standing in the toolbar are touched.
#include "windows/Vx6WindowController.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/EncodingNumbers.h"
#include "platform/UserDefaults.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarFieldMenus.h"
#include "windows/Vx6ToolbarPopupButton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using platform::Range;

// The item is only checked for being there; whether it shows is decided by the toolbar as a whole.
// Callers therefore pass one of the active items, which is null when the control is not standing
// in the toolbar. With no toolbar built the answer is false.
bool Vx6WindowController::isToolbarControlShown(Vx6ToolbarItem *item) const
{
    Vx6Toolbar *toolbar = builtToolbar();
    return item && toolbar && !toolbar->isHidden();
}

// --- following the document

void Vx6WindowController::refreshToolbar(Vx5Document *document, int toolbarParts)
{
    // The parts are bits, each tested by itself, so one call can refresh several controls and 0
    // refreshes none.
    if (toolbarParts & ToolbarViewMode)
        refreshViewModeButtons(document);
    if (toolbarParts & ToolbarInvisibles)
        refreshInvisiblesButtons(document);
    if (toolbarParts & ToolbarDocWidth)
        refreshDocWidthMenuButton(document);
    if (toolbarParts & ToolbarEncodings)
        refreshToolbarEncodingsMenu(document);
    if (toolbarParts & ToolbarLineEndings)
        refreshToolbarLineEndingsMenu(document);
}

bool Vx6WindowController::toolbarFollowsSelection()
{
    // These are the four controls that refreshToolbarForSelection() feeds, and one of them showing
    // is enough.
    return isToolbarControlShown(activeLocationItem()) ||
           isToolbarControlShown(activeRulerGaugeItem()) ||
           isToolbarControlShown(activeFontMenuItem()) ||
           isToolbarControlShown(activeCharSizeMenuItem());
}

void Vx6WindowController::refreshToolbarForSelection(Vx5Document *document, Range range)
{
    // A selection change in a document behind another tab must not overwrite what the controls
    // show for the current one.
    if (currentDocument() != document)
        return;
    if (activeRulerGaugeItem())
        rulerGaugeView()->updateLocation(range.location);
    if (activeLocationItem())
        locationField()->updateLocation(range.location);
    // Font name and size come from the same font, so either control is reason enough to look it
    // up; the method called sorts out which of them to fill.
    if (activeFontMenuItem() || activeCharSizeMenuItem())
        refreshToolbarFontMenu(document, range);
}

void Vx6WindowController::refreshToolbarFontMenu(Vx5Document *document, Range range)
{
    Vx6Toolbar *toolbar = builtToolbar();
    if (!toolbar || toolbar->isHidden())
        return;
    const QFont font = document->fontForRange(range);
    // Without a family name both controls keep what they showed before.
    if (font.family().isEmpty())
        return;
    if (activeFontMenuItem())
        fontPopupMenu()->setSelectionWithFontName(font.family());
    // Qt gives a point size of -1 for a font sized in pixels, and the lower bound keeps that out
    // of the box. A size of 12 is written as "12", 10.5 as "10.5".
    if (activeCharSizeMenuItem() && font.pointSizeF() > 0.01)
        charSizeMenu()->setEditText(QString::number(font.pointSizeF()));
}

void Vx6WindowController::refreshViewModeButtons(Vx5Document *document)
{
    // The two buttons stand for types 0 and 1 only; for a higher type they stay as they are.
    if (!activeViewModeItem() || document->docWindowType() > 1)
        return;
    // Both buttons are set each time, so the old mode does not stay checked: type 1 unchecks the
    // left and checks the right.
    viewModeButtons()->leftButton()->setChecked(document->docWindowType() == 0);
    viewModeButtons()->rightButton()->setChecked(document->docWindowType() == 1);
}

void Vx6WindowController::refreshInvisiblesButtons(Vx5Document *document)
{
    if (!activeInvisiblesItem())
        return;
    // The invisibles setting is a number, and any value but 0 checks the button.
    invisiblesButtons()->leftButton()->setChecked(document->showsInvisibles() != 0);
    invisiblesButtons()->rightButton()->setChecked(document->showsControlCharacters());
}

void Vx6WindowController::refreshDocWidthMenuButton(Vx5Document *document)
{
    Vx6ToolbarPopupButton *button = docWidthMenuButton();
    if (!button)
        return;
    // The button can exist without its item standing in the toolbar, and is then disabled. It is
    // disabled for window type 1 too, and its check marks stay as they were.
    if (!activeDocWidthItem() || document->docWindowType() == 1) {
        button->setEnabled(false);
        return;
    }
    button->setEnabled(true);
    // All marks are cleared first so that at most one remains. If no entry has the document's flag
    // as its tag, none is checked.
    for (QAction *entry : button->entries())
        entry->setChecked(false);
    if (QAction *current = button->entryWithTag(document->docWidthSyncFlag()))
        current->setChecked(true);
}

void Vx6WindowController::refreshToolbarEncodingsMenu(Vx5Document *document)
{
    EncodingPopUpButton *menu = toolbarEncodingMenu();
    if (!menu)
        return;
    // Rich text shows Unicode whatever encoding the document was opened with, and the menu is
    // locked below so that no other can be picked.
    menu->selectWithNSStringEncoding(document->isRichText() ? platform::StringEncodings::Unicode
                                                            : document->openNSEncoding());
    menu->setEnabled(!document->isRichText());
}

void Vx6WindowController::refreshToolbarLineEndingsMenu(Vx5Document *document)
{
    QComboBox *menu = toolbarLineEndingsMenu();
    if (!menu)
        return;
    const LineEnding lineEnding =
        document->isRichText() ? LineEnding::LF : document->openLineEndings();
    // Line endings are numbered from 1 and the rows from 0, so number 2 selects row 1. The clamp
    // keeps the row within 0 to 2: number 0 gives row 0, and 5 gives row 2.
    // toolbarLineEndingsChoice() adds the 1 back.
    menu->setCurrentIndex(std::clamp(numberOf(lineEnding), 1, 3) - 1);
    menu->setEnabled(!document->isRichText());
}

// --- what the controls hold

std::optional<LineEnding> Vx6WindowController::toolbarLineEndingsChoice()
{
    QComboBox *menu = toolbarLineEndingsMenu();
    // An empty result means there is no such control, which callers must tell apart from a choice
    // made in it.
    return menu ? std::optional(lineEndingFromNumber(menu->currentIndex() + 1)) : std::nullopt;
}

std::optional<platform::StringEncoding> Vx6WindowController::toolbarEncodingChoice()
{
    EncodingPopUpButton *menu = toolbarEncodingMenu();
    return menu ? std::optional(menu->selectedNSStringEncoding()) : std::nullopt;
}

int Vx6WindowController::toolbarDocWidthChoice()
{
    Vx6ToolbarPopupButton *button = docWidthMenuButton();
    QAction *entry = button ? button->selectedEntry() : nullptr;
    // The result is -1 both without a button and without a selected entry. An entry whose data is
    // not a number gives 0.
    return entry ? entry->data().toInt() : -1;
}

QString Vx6WindowController::toolbarCharSizeText()
{
    QComboBox *box = charSizeMenu();
    // The text is returned as it stands in the box, typed or picked, so the caller has to check
    // that it is a usable size.
    return box ? box->currentText() : QString();
}

// --- the search and replace fields

bool Vx6WindowController::showsToolbarFindField()
{
    return isToolbarControlShown(activeSearchItem());
}

void Vx6WindowController::selectAllToolbarSearchText()
{
    if (showsToolbarFindField())
        searchField()->selectAll();
}

void Vx6WindowController::focusToolbarSearchField()
{
    searchField()->setFocus(Qt::OtherFocusReason);
}

void Vx6WindowController::searchUsingToolbarFields(Vx5Document *document)
{
    Vx5TextFinder *finder = Vx6ToolbarFieldMenus::loadedFinder();
    document->makeFirstResponder();
    const QString text = showsToolbarFindField() ? searchField()->text() : QString();
    // A field that is not shown gives an empty text as well, so both cases end here and the finder
    // keeps its former find string.
    if (text.isEmpty()) {
        document->selectToolbarFindField(nullptr);
        return;
    }
    // Neither find call below is given the text, so the finder must have it first.
    finder->setFindString(text);
    const bool shift = editorServices().isShiftKeyDown();
    // Shift reverses the stored mode. In mode 0 a plain search finds all and Shift finds the next;
    // in any other mode a plain search finds the next and Shift finds all.
    const bool findNext =
        platform::UserDefaults::standard().integerForKey(settingskey::toolbarFindMode) == 0
            ? shift
            : !shift;
    if (findNext) {
        finder->findNextButtonClicked(nullptr);
        document->selectToolbarFindField(nullptr);
    } else {
        finder->findAllinDocument(nullptr);
    }
}

void Vx6WindowController::replaceUsingToolbarFields(Vx5Document *document)
{
    Vx5TextFinder *finder = Vx6ToolbarFieldMenus::loadedFinder();
    const bool replaceShown = activeReplaceItem() != nullptr;
    // Without a replace field the finder's own find string is used. With both fields the search
    // field gives it. With a replace field alone it is empty, and the check below ends the method
    // before anything is replaced.
    const QString find = !replaceShown        ? finder->findString()
                         : activeSearchItem() ? searchField()->text()
                                              : QString();
    if (find.isEmpty())
        return;
    // Both strings are set together before the replacement runs. Without a replace field the
    // finder simply gets its own pair back.
    finder->setFind(find, replaceShown ? replaceField()->text() : finder->replaceString());
    finder->replaceAllinDocument(nullptr);
    QPointer<Vx5Document> self = document;
    // The focus returns to the document a tenth of a second later, once the event loop runs again.
    // With the document as context, Qt drops the call if the document is destroyed in the
    // meantime.
    QTimer::singleShot(100, document, [self] {
        if (self)
            self->makeFirstResponder();
    });
}

// --- the drawers

int Vx6WindowController::drawerState()
{
    // Asking with false never makes a drawer, so a mere query leaves the window as it was. No
    // drawer and a closed one both give -1; otherwise the result is the index of the selected tab.
    const Vx5InfoDrawer *info = drawer(false);
    if (!info || info->state() == Vx5InfoDrawer::Closed)
        return -1;
    return info->drawerView()->selectedTabViewIndex();
}

void Vx6WindowController::selectDrawerTab(int tab)
{
    // Here the drawer is made if need be, so a tab can be selected before the drawer is first
    // opened. It is null only when there is no window.
    if (Vx5InfoDrawer *info = drawer(true)) {
        info->drawerView()->selectTabViewItemAtIndex(tab);
        // Tab 0 has its information brought up to date as it is selected; the other tabs are only
        // selected.
        if (tab == 0)
            info->drawerView()->updateDocInfo();
    }
}

void Vx6WindowController::openDrawer(QSize contentSize)
{
    if (Vx5InfoDrawer *info = drawer(true))
        info->openWithContentSize(contentSize);
}

void Vx6WindowController::closeDrawer()
{
    // A drawer that was never made needs no closing, so none is made for it.
    if (Vx5InfoDrawer *info = drawer(false))
        info->closeDrawer();
}

Vx5Document *Vx6WindowController::drawerDocument()
{
    const Vx5InfoDrawer *info = drawer(false);
    return info ? info->drawerView()->currentDocument() : nullptr;
}

Vx5BookMark *Vx6WindowController::selectedBookmark()
{
    const Vx5InfoDrawer *info = drawer(false);
    return info ? info->drawerView()->selectedBookMark() : nullptr;
}

void Vx6WindowController::reloadBookmarks()
{
    // Without a drawer there is no list to reload, and the call does nothing.
    if (Vx5InfoDrawer *info = drawer(false))
        info->drawerView()->reloadBookMark();
}

void Vx6WindowController::editBookmark(Vx5BookMark *bookmark)
{
    if (Vx5InfoDrawer *info = drawer(false))
        info->drawerView()->editBookMark(bookmark);
}

void Vx6WindowController::updateDrawerInformation()
{
    if (Vx5InfoDrawer *info = drawer(false))
        info->drawerView()->updateDocInfo();
}

void Vx6WindowController::openFileDrawerAt(const QString &folder)
{
    if (Vx6FileDrawerView *files = fileDrawerView())
        files->openFileDrawerFor(folder);
}

/*
 * Runs the find panel's tab of replace pairs: loads and saves pair lists, keeps the Load menu in
 * step with the history, and starts replacements. The pairs live in the finder's data source,
 * which the table shows, file loading fills, and saving and running read. A Replace click first
 * commits the cell being edited, then goes to the multi-file run or to a run over one text view.
 * The single run is prepared in a fixed order of conditions, range and checked pairs, and the
 * Replace button stays off until the run reports its end.
 */
#include "find/Vx5MultiReplaceController.h"

#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "find/FindPanelText.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5MultiReplaceRun.h"
#include "find/Vx5MultiReplaceTab.h"
#include "find/Vx5MultiReplaceTableView.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/MultiReplacePairsFile.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "find/multifile/Vx5MultiReplaceDataSource.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/ModalDialog.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5KeyState.h"
#include "platform/text/TextStorage.h"
#include "tools/RangeArrays.h"
#include "views/Vx5TextView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using platform::defaults;
using platform::Range;

namespace {
const QString kFolderKey = settingskey::multiReplaceFolder;

// The file chosen in a modal file panel starting in the pairs folder; empty when cancelled.
QString choosePairsFile(QWidget *parent, bool save, const QString &proposedName)
{
    QFileDialog panel(parent, findPanelText(save ? "Save Pairs" : "Load Pairs"),
                      defaults().stringForKey(kFolderKey));
    panel.setObjectName(save ? QStringLiteral("multiReplaceSavePanel")
                             : QStringLiteral("multiReplaceOpenPanel"));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; loading accepts only a file that does.
    panel.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        panel.selectFile(proposedName);
    // Cancelling and accepting without a file both give an empty string, which is the one case
    // callers have to test.
    if (platform::ModalDialog::run(&panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return {};
    return panel.selectedFiles().first();
}

void showFileFailure(const char *titleKey, const QString &path, const QString &reason,
                     QWidget *window)
{
    platform::Alert::beep();
    platform::AlertSpec alert;
    // The file name follows the title directly, so the title text has to end in its own space, as
    // "Failed to open " does.
    alert.title = findPanelText(titleKey) + displayFileName(path);
    alert.message = reason;
    alert.buttons = {platform::localized("OK")};
    alert.window = window;
    platform::Alert::runModal(alert);
}
} // namespace

Vx5MultiReplaceController::Vx5MultiReplaceController(Vx5TextFinder *finder,
                                                     Vx5TextFinderPanel *panel,
                                                     Vx5FindHistory *history, QObject *parent)
    : QObject(parent), m_finder(finder), m_panel(panel), m_history(history)
{
    tab()->tableView()->setDataSource(dataSource());
    tab()->tableView()->setRegExpressionBackground(m_finder->findOptions() &
                                                   FindOption::RegularExpression);
    connectTab();
    // The history announces changes of other lists through the same signal; only the pair files
    // concern this menu.
    connect(m_history, &Vx5FindHistory::changed, this, [this](Vx5FindHistory::List list) {
        if (list == Vx5FindHistory::List::PairFiles)
            updateLoadPullDown();
    });
    // The signal covers later changes only, so the menu has to be filled once here.
    updateLoadPullDown();
}

Vx5MultiReplaceTab *Vx5MultiReplaceController::tab() const
{
    return m_panel->multiReplaceTab();
}

Vx5MultiReplaceDataSource *Vx5MultiReplaceController::dataSource() const
{
    return m_finder->multiReplaceDataSource();
}

void Vx5MultiReplaceController::connectTab()
{
    Vx5MultiReplaceTab *tab = this->tab();
    connect(tab->saveButton(), &QPushButton::clicked, this, &Vx5MultiReplaceController::savePairs);
    connect(tab->clearButton(), &QPushButton::clicked, this,
            &Vx5MultiReplaceController::multiReplaceClearButtonClicked);
    connect(tab->multiReplaceButton(), &QPushButton::clicked, this,
            &Vx5MultiReplaceController::multiReplaceReplaceButtonClicked);
    // Plus and minus act on the table directly and do not pass through this controller.
    connect(tab->plusButton(), &QToolButton::clicked, tab->tableView(),
            &Vx5MultiReplaceTableView::insertNewRow);
    connect(tab->minusButton(), &QToolButton::clicked, tab->tableView(),
            &Vx5MultiReplaceTableView::deleteSelection);
}

// --- the Load pull-down

void Vx5MultiReplaceController::updateLoadPullDown()
{
    QMenu *menu = tab()->multiReplaceLoadPullDown()->menu();
    // Built anew each time because a file entry's tag is its position in the history: once the
    // list changes, an old tag could stand for another file.
    menu->clear();
    const QStringList &paths = m_history->pairFiles();
    const auto add = [this, menu](const QString &title, int tag) {
        QAction *action = menu->addAction(title);
        action->setData(tag);
        // The key state is read when the entry is chosen, not when the menu is built.
        connect(action, &QAction::triggered, this,
                [this, tag] { multiReplaceLoadButtonClicked(tag, CheckOptionKey()); });
    };
    for (int i = 0; i < paths.size(); ++i)
        add(displayFileName(paths.at(i)), i);
    menu->addSeparator();
    add(findPanelText("Other..."), Vx5MultiReplaceTab::otherTag);
    add(findPanelText("Clear History"), Vx5MultiReplaceTab::clearHistoryTag);
}

// Two reserved tags stand for the fixed entries; other tags are positions in the history. With the
// option key down, a file entry is removed from the history and not loaded.
void Vx5MultiReplaceController::multiReplaceLoadButtonClicked(int tag, bool optionKey)
{
    if (tag == Vx5MultiReplaceTab::otherTag) {
        loadPairs();
        return;
    }
    if (tag == Vx5MultiReplaceTab::clearHistoryTag) {
        m_history->clearPairFiles();
        return;
    }
    const QStringList &paths = m_history->pairFiles();
    // With three files, tags 0 to 2 are accepted, and others do nothing.
    if (tag < 0 || tag >= paths.size())
        return;
    // Copied out first, because the list may be the history's own, which removing or loading an
    // entry can change.
    const QString path = paths.at(tag);
    if (optionKey)
        m_history->removePairFile(path);
    else
        loadFromPath(path);
}

// --- pairs files

void Vx5MultiReplaceController::loadPairs()
{
    const QString path = choosePairsFile(m_panel, false, QString());
    // The starting folder changes only after a successful load from the panel; a file loaded from
    // the history menu leaves it alone.
    if (!path.isEmpty() && loadFromPath(path))
        pairsFolderDidChange(path);
}

bool Vx5MultiReplaceController::loadFromPath(const QString &path)
{
    const MultiReplacePairsRead read = MultiReplacePairsFile::read(path);
    // Returns before the table is filled, so an unreadable file leaves the present pairs and the
    // history as they were.
    if (!read.ok) {
        showFileFailure("Failed to open ", path, read.errorMessage, m_panel);
        return false;
    }
    dataSource()->fillWith(read.pairs);
    pairsFileDidChange(path);
    // Kept so that savePairs can propose the same file name.
    dataSource()->setLastPathName(path);
    return true;
}

void Vx5MultiReplaceController::savePairs()
{
    // Only the name of the last loaded file is proposed, without its folder, since the panel
    // starts in the remembered one. With no such file the default name is used.
    const QString last = dataSource()->lastPathName();
    const QString path =
        choosePairsFile(m_panel, true,
                        last.isEmpty() ? QString::fromLatin1(MultiReplacePairsFile::defaultFileName)
                                       : QFileInfo(last).fileName());
    if (!path.isEmpty() && savePairsToPath(path))
        pairsFolderDidChange(path);
}

bool Vx5MultiReplaceController::savePairsToPath(const QString &path)
{
    // The optional carries an error, so a value here means that the write failed. Only a written
    // file gets into the history.
    if (const std::optional<platform::FileError> error =
            MultiReplacePairsFile::write(path, dataSource()->replacePairsArray())) {
        showFileFailure("Failed to save ", path, error->message(), m_panel);
        return false;
    }
    pairsFileDidChange(path);
    return true;
}

void Vx5MultiReplaceController::pairsFileDidChange(const QString &path)
{
    m_history->recordPairFile(path);
}

// The folder of a file chosen in a panel is where the next panel starts; the table comes back
// to the front once the panel has gone.
void Vx5MultiReplaceController::pairsFolderDidChange(const QString &path)
{
    defaults().setString(kFolderKey, QFileInfo(path).absolutePath());
    // The panel is also the timer's context, so Qt drops the call if the panel is destroyed within
    // the half second.
    QTimer::singleShot(500, m_panel, [panel = m_panel] {
        if (panel)
            panel->makeKeyAndOrderFront();
    });
}

// --- Clear

void Vx5MultiReplaceController::multiReplaceClearButtonClicked()
{
    platform::AlertSpec alert;
    alert.title = platform::localized("All data will be cleared. Are you sure?");
    alert.message = platform::localized(
        "If not, push Cancel button. Use [-] button to clear the selected rows.");
    alert.buttons = {platform::localized("OK"), platform::localized("Cancel")};
    // OK is the first button, so 0 means the user agreed. Other answers keep the pairs.
    if (platform::Alert::runModal(alert) == 0)
        tab()->tableView()->clearAll();
}

// --- Replace

void Vx5MultiReplaceController::multiReplaceReplaceButtonClicked()
{
    // Text still being typed in a cell has to be in the pairs before either kind of run reads
    // them.
    tab()->tableView()->commitEditing();
    if (m_panel->isMultiFileOn()) {
        const MultiFileRunRequest request = Vx5MultiFileRun::currentRequest();
        // A multi-file run needs at least one path or the open documents as its target; with
        // neither there is only a beep.
        if (request.targetPaths.isEmpty() && !request.searchCurrentDocuments)
            platform::Alert::beep();
        else
            Vx5MultiFileRun::of(*m_finder)->startMultiFileMultiReplace(
                request, dataSource()->replacePairsArray());
        return;
    }
    Vx5TextView *view = m_finder->textObjectToSearchIn();
    // A single run needs an editable view with text and no other run in progress. Failing that,
    // the click ends in the beep below.
    if (view && view->isEditable() && view->textStorage() && !isMultiReplaceRunning()) {
        startMultiReplace();
        return;
    }
    m_finder->showStatusMessage(QString(), m_finder->documentObjectToSearchIn());
    platform::Alert::beep();
}

void Vx5MultiReplaceController::startMultiReplace()
{
    Vx5Document *document = m_finder->documentObjectToSearchIn();
    // A guarded pointer, because the view may be closed while a question to the user is up or
    // while the run is going.
    QPointer<Vx5TextView> view = m_finder->textObjectToSearchIn();
    if (!view || !view->textStorage())
        return;
    // Comes before the range and the applier, since both depend on options or conditions taken
    // from the finder.
    m_finder->getFindConditions();
    const std::optional<Range> range = rangeToReplace(document, view);
    // The view is tested a second time because rangeToReplace may have asked the user something,
    // and the view can go away meanwhile.
    if (!range || !view)
        return;
    MultiReplaceApplier applier(dataSource()->replacePairsArray(),
                                m_finder->multiReplaceConditions());
    // The position counts from 1, so a value above 0 names the faulty pair. One such pair stops
    // the whole run before any text is changed.
    if (applier.invalidPairPosition() > 0) {
        showPairError(applier.invalidPairPosition());
        return;
    }
    if (applier.pairCount() == 0)
        return;
    // The early returns all lie above this line. From here on only multiReplaceDidEnd turns the
    // button on again, so a new early exit below would have to do so as well.
    tab()->multiReplaceButton()->setEnabled(false);
    // The applier is moved into the run and must not be used here afterwards.
    m_run = new Vx5MultiReplaceRun(*m_finder, document, view, std::move(applier), *range);
    // Connected before start(), so that even a run that ends at once is reported.
    connect(m_run, &Vx5MultiReplaceRun::finished, this,
            [this, view](int replaced) { multiReplaceDidEnd(view, replaced); });
    // Sent before the start, so listeners can connect to the run without missing its first
    // signals.
    emit multiReplaceStarted(m_run);
    m_run->start();
}

// The selection, unless the scope is the whole text or nothing is selected and the user agrees
// to the whole text; a multiple selection is refused.
std::optional<Range> Vx5MultiReplaceController::rangeToReplace(Vx5Document *document,
                                                               Vx5TextView *view) const
{
    const Range whole{0, view->textStorage()->length()};
    // The whole-text option settles the range without looking at the selection or asking. For a
    // text of 200 characters the range starts at 0 and has length 200.
    if (m_finder->findOptions() & FindOption::WholeText)
        return whole;
    // Empty ranges are dropped, so a bare caret counts as no selection and leads to the question
    // about the whole text.
    const RangeArray selected = nonEmptyRanges(view->selectedRanges());
    if (!selected.isEmpty()) {
        // A multiple selection ends here with its message, so the first range returned below is
        // the only one. Without a document this check is skipped.
        if (document && document->checkRectanglarSelectionWithMessage(true))
            return std::nullopt;
        return selected.first();
    }
    // Without a document there is no question, and the whole text is taken.
    if (document && !document->wholeDocumentConfirmFor(platform::localized("'Replace All'")))
        return std::nullopt;
    return whole;
}

void Vx5MultiReplaceController::showPairError(int position)
{
    platform::Alert::beep();
    platform::AlertSpec alert;
    alert.title = findPanelText("Regular Expression Error!");
    alert.message = findPanelText("An error was found at the %dth pair.")
                        .replace(QStringLiteral("%d"), QString::number(position));
    alert.buttons = {platform::localized("OK")};
    alert.window = m_panel;
    // The sheet does not hold up the caller; the panel comes back to the front when it is closed.
    platform::Alert::beginSheet(alert, [panel = m_panel](int) {
        if (panel)
            panel->makeKeyAndOrderFront();
    });
}

void Vx5MultiReplaceController::multiReplaceDidEnd(Vx5TextView *view, int replaced)
{
    // Comes before the view test, so the button works again even if the view was closed during the
    // run.
    tab()->multiReplaceButton()->setEnabled(true);
    if (!view)
        return;
    // The document comes forward only if something was replaced and the finder's conditions ask
    // for it. With 0 replaced the panel comes forward, even when that condition is set.
    const bool documentFront =
        replaced > 0 && (m_finder->findConditions() & FindCondition::BringWindowFront);
    if (documentFront && view->window()) {
        view->window()->raise();
        view->window()->activateWindow();
    } else {
        m_panel->makeKeyAndOrderFront();
    }
    // Done in both cases, so the text view holds the focus in its own window even when the panel
    // is in front.
    view->setFocus(Qt::OtherFocusReason);
}

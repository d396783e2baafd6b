/*
 * Keeps the one list of found places: marks go into the model, appear in a tool window built on
 * demand, and are jumped to, deleted, cleared, saved or replaced from there. They come in through
 * addMarkWithDocument or a dropped record, and a separate reload step then brings the outline up
 * to date. Once installDocumentHooks has run, the document core reports edits, opens, closes and
 * saves, which are passed to the model. Button slots turn selected rows into file nodes and leave
 * text work to the documents, the finder and the replacer. The widgets stay null until loadUI has
 * run, so code touching them calls it first or tests the pointer.
 */
#include "find/Vx5MarkListController.h"

#include "document/Vx5Anchor.h"
#include "document/Vx5BookMark.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "find/FindPanelText.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/MarkListReplacer.h"
#include "find/marklist/MarkListResults.h"
#include "find/marklist/MarkListSavePanel.h"
#include "find/marklist/MarkedFileReading.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/marklist/Vx5MarkListOutlineView.h"
#include "find/marklist/Vx6MarkListReplacePanel.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using platform::defaults;
using platform::Range;

namespace {

// The object name is not localized, so a lookup by name works in any language. The button has no
// parent yet; Qt gives it one when the row joins the window's layout.
QPushButton *addButton(QHBoxLayout *row, const char *title, const char *name)
{
    auto *button = new QPushButton(platform::localized(title));
    button->setObjectName(QString::fromUtf8(name));
    row->addWidget(button);
    return button;
}

} // namespace

Vx5MarkListController *Vx5MarkListController::sharedInstance()
{
    // Built on the first call and never deleted, so the pointer stays good until the program ends.
    static Vx5MarkListController *controller = new Vx5MarkListController;
    return controller;
}

// The model exists before any window does, so marks can be collected while the list has never been
// shown.
Vx5MarkListController::Vx5MarkListController() : m_model(new Vx5MarkListModel(this)) {}

void Vx5MarkListController::installDocumentHooks()
{
    Vx5DocumentHooks &hooks = Vx5DocumentHooks::shared();
    // Each hook looks up the shared controller when it is called, so installing the hooks does not
    // yet create it.
    hooks.markListDidProcessEditing = [](Vx5Document *document, Range range, qsizetype change) {
        sharedInstance()->didProcessEditing(document, range, change);
    };
    hooks.markListDocumentDidOpen = [](Vx5Document *document) {
        sharedInstance()->documentDidOpen(document);
    };
    hooks.markListDocumentWillClose = [](Vx5Document *document) {
        sharedInstance()->documentWillClose(document);
    };
    hooks.markListDocumentDidSave = [](Vx5Document *document) {
        sharedInstance()->documentDidSave(document);
    };
    hooks.markListHasMarks = [](const Vx5Document *document) {
        const Vx5FileMark *file = sharedInstance()->model()->fileMarkForDocument(document);
        // A document without a node and a node left with zero marks both count as having none.
        return file && file->markCount() > 0;
    };
    hooks.markListExportMarksAsBookMarks = [](Vx5Document *document) {
        sharedInstance()->exportMarksAsBookMarks(document);
    };
}

// --- the window

QWidget *Vx5MarkListController::MarkListPanel()
{
    loadUI();
    return m_window;
}

void Vx5MarkListController::loadUI()
{
    // Does nothing once the window exists, so methods that need the widgets can call it freely.
    if (!m_window)
        buildWindow();
}

void Vx5MarkListController::buildWindow()
{
    m_window = new QWidget(nullptr, Qt::Tool); // a utility window: it floats above the documents
    m_window->setObjectName(QStringLiteral("MarkList"));
    m_window->setWindowTitle(platform::localized("Find Results"));
    m_window->resize(640, 360);
    m_outline = new Vx5MarkListOutlineView(m_model, m_window);
    m_outline->setDisplayFont(resultFont());
    // The handler ignores the result of the addition, so a refused record gives no message.
    m_outline->setDropHandler(
        Vx5BookmarkPasteboard::markRecordMimeType(),
        [this](const QByteArray &record) { addMarkFromDroppedRecord(record); });
    connect(m_outline, &Vx5MarkListOutlineView::jumpRequested, this,
            &Vx5MarkListController::jumpWithRow);
    auto *buttons = new QHBoxLayout;
    connect(addButton(buttons, "Jump", "jumpButton"), &QPushButton::clicked, this,
            [this] { jumpButtonClicked(nullptr); });
    connect(addButton(buttons, "Delete", "deleteButton"), &QPushButton::clicked, this,
            [this] { deleteButtonClicked(nullptr); });
    connect(addButton(buttons, "Clear", "clearButton"), &QPushButton::clicked, this,
            [this] { clearButtonClicked(nullptr); });
    // The stretch takes the spare width: Jump, Delete and Clear stay at one end, Replace and Save
    // at the other.
    buttons->addStretch();
    connect(addButton(buttons, "Replace...", "replaceButton"), &QPushButton::clicked, this,
            [this] { showReplacePanel(nullptr); });
    connect(addButton(buttons, "Save...", "saveButton"), &QPushButton::clicked, this,
            [this] { saveButtonClicked(nullptr); });
    m_messageField = new QLabel(m_window);
    m_messageField->setObjectName(QStringLiteral("messageField"));
    // Passing the window to the layout installs it there, which also makes the window the owner of
    // the widgets in the button row.
    auto *column = new QVBoxLayout(m_window);
    column->addWidget(m_outline);
    column->addWidget(m_messageField);
    column->addLayout(buttons);
}

void Vx5MarkListController::orderFrontMarkList(QAction *)
{
    loadUI();
    m_window->show();
    // Showing a window that is already visible does not bring it forward, so raising and
    // activating follow.
    m_window->raise();
    m_window->activateWindow();
}

QFont Vx5MarkListController::resultFont()
{
    QFont font(defaults().stringForKey(settingskey::findResultFontName));
    const double size = defaults().doubleForKey(settingskey::findResultFontSize);
    // Qt refuses point sizes of zero or less. A stored 0 or -3 becomes 12, while 9.5 is used as it
    // is.
    font.setPointSizeF(size > 0 ? size : 12.0);
    return font;
}

void Vx5MarkListController::setDisplayFontIfLoaded(const QFont &font)
{
    // Does not build the window for a font change. buildWindow reads the stored font itself, so a
    // caller must also store the new font for a window made later.
    if (m_outline)
        m_outline->setDisplayFont(font);
}

Vx5MarkListOutlineView *Vx5MarkListController::outLineView()
{
    loadUI();
    return m_outline;
}

QString Vx5MarkListController::messageText() const
{
    return m_messageField ? m_messageField->text() : QString();
}

void Vx5MarkListController::showMessage(const QString &message)
{
    loadUI();
    m_messageField->setText(message);
}

// --- adding

bool Vx5MarkListController::addMarkWithDocument(Vx5Document *document, Range markRange,
                                                const QString &path, const QString &string,
                                                const QString &digest)
{
    // The outline is not reloaded here. The caller does that once after its batch, which keeps
    // many additions to one reload.
    return m_model->addMarkWithDocument(document, markRange, path, string, digest);
}

void Vx5MarkListController::reloadOutLineViewWithDocument(Vx5Document *document,
                                                          const QString &path)
{
    // The path counts only when there is no document. A null result still leads to a reload, just
    // with no node to open.
    const Vx5FileMark *file =
        document ? m_model->fileMarkForDocument(document) : m_model->fileMarkForPath(path);
    if (m_reloadsHeld) {
        // Only the latest entry is compared, so requests for A, A, B note A, B, while A, B, A
        // notes all three. The empty test has to come first, since back() on an empty vector is
        // undefined.
        if (file && (m_nodesToOpen.empty() || m_nodesToOpen.back() != file))
            m_nodesToOpen.push_back(file);
        return;
    }
    std::vector<const Vx5FileMark *> opened;
    if (file)
        opened.push_back(file);
    showReloadedNodes(opened);
}

void Vx5MarkListController::holdOutlineReloads()
{
    // This is a flag and not a count, so holds do not nest: the first release ends them all.
    m_reloadsHeld = true;
}

void Vx5MarkListController::releaseOutlineReloads()
{
    if (!m_reloadsHeld)
        return;
    // Cleared before the nodes are shown, so a reload requested from then on runs at once and is
    // not noted for later.
    m_reloadsHeld = false;
    const std::vector<const Vx5FileMark *> opened = std::move(m_nodesToOpen);
    // A moved-from vector has unspecified contents; clearing it gives the next hold an empty list
    // to start from.
    m_nodesToOpen.clear();
    showReloadedNodes(opened);
}

// One reload of the outline; the nodes that asked are opened and the last mark added selected.
void Vx5MarkListController::showReloadedNodes(const std::vector<const Vx5FileMark *> &opened)
{
    // Has to come before the indexes are taken below, because they must describe the model's new
    // rows. It runs with or without a window.
    m_model->reloadAfterAdditions();
    if (!m_outline)
        return;
    m_outline->expandFileNodes(opened);
    m_outline->clearSelection();
    const QModelIndex last =
        m_model->indexOfMark(m_model->lastTargetFileMark(), m_model->lastTargetMarkIndex());
    // A last mark inside a closed node is not selected, as its row is not on view. The old
    // selection is already gone by then, so the outline ends with nothing selected.
    if (last.isValid() && m_outline->isExpanded(last.parent())) {
        m_outline->selectionModel()->select(last, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        m_outline->scrollTo(last);
    }
}

// --- the document core's reports

void Vx5MarkListController::didProcessEditing(Vx5Document *document, Range range, qsizetype change)
{
    m_model->didProcessEditing(document, range, change);
}

void Vx5MarkListController::documentDidOpen(Vx5Document *document)
{
    m_model->documentDidOpen(document);
}

void Vx5MarkListController::documentWillClose(Vx5Document *document)
{
    m_model->documentWillClose(document);
}

void Vx5MarkListController::documentDidSave(Vx5Document *document)
{
    m_model->documentDidSave(document);
}

void Vx5MarkListController::exportMarksAsBookMarks(Vx5Document *document)
{
    const Vx5FileMark *file = m_model->fileMarkForDocument(document);
    if (!file || !document->rootBookMark())
        return;
    DocumentWindow *drawer = document->documentWindow();
    // Each bookmark is added as soon as its anchor is granted, so earlier ones stay when a later
    // one is refused: with five marks and the third refused, two bookmarks remain.
    for (qsizetype i = 0; i < file->markCount(); ++i) {
        const Range range = file->markRange(i);
        // The document may ask before an anchor overlaps another; a refusal ends the export.
        const std::optional<Vx5Anchor> anchor = document->createAnchorForRange(range);
        if (!anchor)
            break;
        // Read again for each mark, after the step that may ask the user. The new bookmark becomes
        // a sibling of the selected one; with no selection, or a selected one that has no parent,
        // it goes under the root.
        Vx5BookMark *selected = drawer ? drawer->selectedBookmark() : nullptr;
        Vx5BookMark *parent = selected && selected->parentBookMark() ? selected->parentBookMark()
                                                                     : document->rootBookMark();
        parent->addChildBookMark(
            std::make_unique<Vx5BookMark>(anchor->identifier, anchor->displayName, range));
    }
    // A refusal leaves only the loop, so bookmarks made before it still get displayed.
    if (drawer)
        drawer->reloadBookmarks();
}

bool Vx5MarkListController::addMarkFromDroppedRecord(const QByteArray &bytes)
{
    // The record names a document of this process by its serial, never by a pointer.
    const std::optional<Vx5MarkRecord> record = Vx5MarkRecord::fromBytes(bytes);
    Vx5Document *document = record ? record->document() : nullptr;
    // The range must lie wholly inside the document's present text. With 100 characters, location
    // 95 and length 5 end at 100 and pass; length 6 ends at 101 and is refused.
    if (!document || record->range.location < 0 || record->range.length < 0 ||
        record->range.end() > document->textStorage()->length())
        return false;
    if (!m_model->addMarkWithDocument(document, record->range, QString(), QString()))
        return false;
    reloadOutLineViewWithDocument(document, QString());
    return true;
}

// --- jump, delete, clear

void Vx5MarkListController::jumpButtonClicked(QAction *)
{
    loadUI();
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        platform::Alert::beep();
        return;
    }
    // The current row wins if it is also selected. In Qt the current row can be an unselected one,
    // and then the first selected row is used.
    jumpWithRow(m_outline->currentIndex().isValid() &&
                        m_outline->isItemSelected(m_outline->currentIndex())
                    ? m_outline->currentIndex()
                    : rows.first());
}

// Opens the file first when no document is linked to its node. A mark row leads to its range, a
// file row only to the document.
void Vx5MarkListController::jumpWithRow(const QModelIndex &index)
{
    Vx5FileMark *file = m_model->fileMarkOf(index);
    if (!file)
        return;
    const bool markRow = Vx5MarkListModel::isMarkRow(index);
    // A mark row's number is the mark's index in its file node. The range is copied before any
    // file is opened, so the jump uses what the list held at the click.
    const Range range = markRow ? file->markRange(index.row()) : Range{};
    Vx5Document *document = file->document();
    if (!document) {
        document = Vx5Document::openDocumentWithPath(file->pathName(),
                                                     editorServices().windowForOpening());
        if (!document)
            return; // a file that will not open changes nothing
        // Opening may have linked the node already; a path spelled otherwise is linked here.
        if (!file->document())
            file->setMyDocument(document);
        m_model->documentDidSave(document); // redraws the node's row
        if (markRow)
            document->jumpToCharRange(range, true);
        return;
    }
    // For a document already open, a file row only moves the focus there, since it has no range to
    // select.
    if (!markRow) {
        document->makeFirstResponder();
        return;
    }
    document->setSelectedRange(range, true);
    document->showFindIndicatorForRange(range);
}

void Vx5MarkListController::deleteButtonClicked(QAction *)
{
    loadUI();
    if (!m_outline->selectionModel()->hasSelection()) {
        platform::Alert::beep();
        return;
    }
    m_outline->deleteSelectedItems();
}

void Vx5MarkListController::clearButtonClicked(QAction *)
{
    // Works on the model alone, so it needs no window, and it asks for no confirmation.
    m_model->clearAll();
}

// --- the results file

void Vx5MarkListController::saveButtonClicked(QAction *)
{
    loadUI();
    MarkListSaveRequest request;
    request.directory = Vx5Document::openSavePanelDirectory();
    request.fileName = platform::localized("Find Results");
    // Folds the stored number into the two types the panel is given: 0 stays 0, and a stored 7
    // becomes 1.
    request.saveType = defaults().integerForKey(settingskey::findResultSaveType) != 0 ? 1 : 0;
    // The answer arrives through a callback. The guarded pointer turns null if the controller is
    // gone by then, and the answer is dropped.
    QPointer<Vx5MarkListController> self = this;
    MarkListSavePanel::begin(request, m_window, [self](const MarkListSaveAnswer &answer) {
        if (self)
            self->didEndSaveSheet(answer.accepted, answer.path, answer.saveType);
    });
}

void Vx5MarkListController::didEndSaveSheet(bool accepted, const QString &path, int saveType)
{
    // An accepted answer with an empty path is treated like a cancel, and the remembered save type
    // then stays as it was.
    if (accepted && !path.isEmpty()) {
        defaults().setInteger(settingskey::findResultSaveType, saveType);
        // The result can be ignored because saveResults tells the user of a failure itself.
        saveResults(MarkListSavePanel::pathWithTypeExtension(path, saveType), saveType);
    }
    // Runs after a cancel too, so the list gets the front and the focus back whatever the answer
    // was.
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    }
    if (m_outline)
        m_outline->setFocus(Qt::OtherFocusReason);
}

bool Vx5MarkListController::saveAsPlainText(const QString &path)
{
    return saveResults(path, MarkListResults::PlainText);
}

bool Vx5MarkListController::saveAsRichText(const QString &path)
{
    return saveResults(path, MarkListResults::RichText);
}

bool Vx5MarkListController::saveResults(const QString &path, int format)
{
    const platform::AttributedString results = MarkListResults::build(*m_model, readMarkedFile);
    // The optional holds the reason for a failure; an empty one means that the file was written.
    const std::optional<QString> failure =
        MarkListResults::write(path, results, MarkListResults::Format(format));
    if (!failure)
        return true;
    platform::AlertSpec spec;
    spec.title = platform::localized("The find results could not be saved.");
    spec.message = *failure;
    spec.buttons = {platform::localized("OK")};
    spec.window = m_window;
    // The alert is a sheet without a handler: nothing follows from its button, and false is the
    // caller's only signal.
    platform::Alert::beginSheet(spec, nullptr);
    return false;
}

// --- replace in marks

Vx6MarkListReplacePanel *Vx5MarkListController::replacePanel()
{
    // The window has to exist first, as it becomes the panel's parent. The panel is made once and
    // used again.
    loadUI();
    if (!m_replacePanel) {
        m_replacePanel = new Vx6MarkListReplacePanel(m_window);
        // Blocks the list window beneath the panel while the document windows stay usable.
        m_replacePanel->setWindowModality(Qt::WindowModal);
        m_replacePanel->setReplaceHandler([this] { replaceButtonClicked(); });
    }
    return m_replacePanel;
}

void Vx5MarkListController::showReplacePanel(QAction *)
{
    Vx6MarkListReplacePanel *panel = replacePanel();
    // Done at each showing, so the panel starts from the finder's present conditions and not from
    // those of its last use.
    panel->syncFindConditions(*Vx5TextFinder::sharedInstance());
    panel->open();
}

void Vx5MarkListController::hideReplacePanel()
{
    if (m_replacePanel && m_replacePanel->isVisible())
        m_replacePanel->done(0);
}

void Vx5MarkListController::replaceButtonClicked()
{
    Vx6MarkListReplacePanel *panel = replacePanel();
    // With nothing to find, the panel stays open and neither the settings nor the finder change.
    if (panel->findString().isEmpty())
        return;
    const unsigned word = panel->findOptions();
    defaults().setInteger(settingskey::findOptions, word);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    finder->changeFindOptions(word);
    // The strings and options must reach the finder before replace() runs, because it reads them
    // from there and not from the panel.
    finder->setFind(panel->findString(), panel->replaceString());
    hideReplacePanel();
    replace();
}

void Vx5MarkListController::replace()
{
    loadUI();
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->loadUI();
    if (finder->findString().isEmpty())
        return;
    const unsigned word = finder->findOptions();
    // The whole-text option stands for all marks here. It has to be read before the next line
    // takes it out of the finder's options.
    const bool allMarks = word & FindOption::WholeText;
    finder->changeFindOptions(word & ~unsigned(FindOption::WholeText));
    QSet<const Vx5FileMark *> selectedFiles;
    QSet<QPair<const Vx5FileMark *, qsizetype>> selectedMarks;
    // A selected file row brings in all marks of that file, a mark row only itself. With file A
    // and mark 2 of file B selected, the scope is all of A plus that one mark. With no selection
    // and no whole-text option, no mark is in scope.
    for (const QModelIndex &row : m_outline->selectionModel()->selectedRows()) {
        const Vx5FileMark *file = m_model->fileMarkOf(row);
        if (Vx5MarkListModel::isMarkRow(row))
            selectedMarks.insert({file, row.row()});
        else
            selectedFiles.insert(file);
    }
    // Refers to the local sets, so it must not be kept beyond this call.
    const auto inScope = [&](const Vx5FileMark &file, qsizetype mark) {
        return allMarks || selectedFiles.contains(&file) || selectedMarks.contains({&file, mark});
    };
    const bool backup = defaults().boolForKey(settingskey::replaceSaveBackup);
    const MarkListReplacer::Outcome outcome =
        MarkListReplacer::replace(*m_model, *finder, inScope, backup);
    // The number is put in by text replacement, so a translation has to keep the %d. Three
    // replacements give "3 Replaced." in English.
    QString message = outcome.replaced > 0
                          ? findPanelText("%d Replaced.")
                                .replace(QStringLiteral("%d"), QString::number(outcome.replaced))
                          : findPanelText("Not found.");
    if (outcome.replaced == 0)
        platform::Alert::beep();
    // Problems follow the count, so a partly successful run reports both.
    for (const QString &problem : outcome.problems)
        message += QLatin1Char(' ') + problem;
    showMessage(message);
}

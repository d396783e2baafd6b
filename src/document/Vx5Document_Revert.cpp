// Reverting a document to its file: at once, or through the revert sheet.
#include "document/Vx5Document.h"

#include "document/Vx5RevertSheet.h"
#include "fileio/DocumentTypes.h"
#include "fileio/Vx5OpenOptions.h"
#include "fileio/Vx5ReadingEngine.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>

namespace {
// Tests one bit of the stored mask: 6 (4 + 2) restores the selection, 3 (2 + 1) does not.
bool restoresSelection()
{
    return (platform::UserDefaults::standard().integerForKey(settingskey::saveWindowAttributes) &
            4) != 0;
}
} // namespace

Vx5RevertSheet *Vx5Document::revertSheet() const
{
    return qobject_cast<Vx5RevertSheet *>(m_revertSheet.data());
}

// Does nothing for a document with no file to read again. Otherwise it reverts at once or leaves
// the choice to the sheet.
void Vx5Document::revertDocumentToSaved()
{
    if (m_revertFileName.isEmpty())
        return;
    const bool simpleRevert =
        platform::UserDefaults::standard().boolForKey(settingskey::openSimpleRevert);
    // The sheet is also skipped when the document's name is not a regular file, as with a package
    // folder or a file that has gone.
    if (simpleRevert || !QFileInfo(m_documentName).isFile()) {
        doRevert();
        return;
    }
    // The sheet is made once and kept. It is set up again before each opening, so it shows the
    // document's present state.
    if (!revertSheet())
        m_revertSheet = new Vx5RevertSheet(windowWidget());
    revertSheet()->setupWithDocument(this);
    revertSheet()->open();
}

bool Vx5Document::doRevert()
{
    Vx5OpenOptions options = editorServices().currentOpenOptions();
    // Encoding detection is off, because revertEncoding() names the one to read with.
    options.sniffOrNot = false;
    options.nsEncodingForPlainText = revertEncoding();
    return revertWithOptions(options);
}

// Plain text and HTML source never come back rich. The two old formats keep the document's present
// kind, and the other types are rich unless the options say to ignore rich text commands.
bool Vx5Document::revertsAsRichText(bool ignoreRichTextCommand) const
{
    switch (m_revertDocumentType) {
    case DocumentTypePlainText:
    case DocumentTypeHTMLSource:
        return false;
    default:
        break;
    }
    if (ignoreRichTextCommand)
        return false;
    if (m_revertDocumentType == DocumentTypeSimpleText ||
        m_revertDocumentType == DocumentTypeOldOwnFormat)
        return isRichText();
    return true;
}

Vx5OpenOptions Vx5Document::revertReadOptions(const Vx5OpenOptions &options) const
{
    Vx5OpenOptions read = options;
    // A revert to plain text must show the HTML source, so rendering is switched off in a copy and
    // the caller's options stay as they were.
    if (!revertsAsRichText(options.ignoreRichTextCommand))
        read.loadHTMLasRichtext = false;
    return read;
}

bool Vx5Document::revertWithOptions(const Vx5OpenOptions &options)
{
    const QString path = m_revertFileName;
    if (path.isEmpty())
        return false;
    // Decided before the load, from the document type as it stood until then.
    const bool rich = revertsAsRichText(options.ignoreRichTextCommand);
    ReadResult result;
    if (!loadFromPath(path, revertReadOptions(options), result)) {
        // A cancelled load is the user's own choice and gets no alert.
        if (!result.cancelled)
            tellRevertFailure(result);
        return false; // text, edited state and undo stay as they were
    }
    // The views follow the kind decided; plain text takes its default attributes for typing.
    const int revertType = m_revertDocumentType;
    setRichText(rich);
    // Put back after setRichText, so the type left by the load is the one that remains, whatever
    // that call does to it.
    m_revertDocumentType = revertType;
    // The selection restored is the one stored with the file as it is now.
    if (m_openOtherAttribute) {
        // Each stored value replaces the old one only when present. Without it the earlier initial
        // selection or scroll position is used.
        if (m_openOtherAttribute->selectedRange)
            m_initialSelectedRange = *m_openOtherAttribute->selectedRange;
        if (m_openOtherAttribute->scrollPosition)
            m_initialScrollPosition = *m_openOtherAttribute->scrollPosition;
    }
    recoverBookmarkAndLinks();
    setDocumentName(path);
    // The undo steps refer to the text before the load and would not fit the new one.
    m_undoManager->removeAllActions();
    noteNewRecentDocumentURL(QUrl::fromLocalFile(m_documentName));
    setDocumentEdited(false);
    // Runs last, when the new text is in place and the range can apply to it.
    revertSelectedRange();
    return true;
}

void Vx5Document::tellRevertFailure(const ReadResult &result)
{
    platform::AlertSpec spec;
    spec.title = localizedString(QStringLiteral("Couldn't revert the document."), true);
    QStringList lines{result.error.title, result.error.message};
    // Empty parts are removed, so a missing title or message leaves no blank line. If both are
    // empty the file name is shown.
    lines.removeAll(QString());
    spec.message = lines.isEmpty() ? m_revertFileName : lines.join(u'\n');
    spec.buttons = {localizedString(QStringLiteral("OK"), true)};
    spec.window = windowWidget();
    platform::Alert::runModal(spec);
}

void Vx5Document::revertSelectedRange()
{
    if (restoresSelection()) {
        jumpToCharRange(m_initialSelectedRange, m_initialScrollPosition, false);
        return;
    }
    if (m_splitView && m_splitView->focusTextView()) {
        // A selection change still waiting is dropped first, or it could later override the move
        // to the start.
        m_splitView->focusTextView()->clearSelectionChangeRequest();
        m_splitView->focusTextView()->setSelectedRange(platform::Range{0, 0});
    }
}

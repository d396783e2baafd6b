// A document made from a text fetched from a URL: untitled, plain, named after the URL.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/UndoManager.h"

void Vx5Document::setRemoteText(const QUrl &url, const QString &text,
                                platform::StringEncoding encoding, LineEnding lineEndings)
{
    m_textStorage->beginEditing();
    // The whole previous text is replaced inside one editing group, so the storage can treat it as
    // a single change.
    m_textStorage->replaceCharacters(platform::Range{0, m_textStorage->length()},
                                     platform::AttributedString(text));
    m_textStorage->endEditing();
    m_remoteURL = url;
    QString label = url.fileName();
    // A URL whose path ends in a slash has no file name, so the host labels the tab.
    if (label.isEmpty())
        label = url.host();
    if (m_tabViewItem) {
        setTabLabel(label);
        if (DocumentWindow *shownIn = documentWindow())
            shownIn->setTabToolTip(this, url.toString());
    }
    // Both formats get the same values: what the next save uses and what the text is held to have
    // come in.
    m_saveFormat.setEncodingNumber(encoding);
    m_saveFormat.lineEndings = lineEndings;
    m_fileFormat.setEncodingNumber(encoding);
    m_fileFormat.lineEndings = lineEndings;
    m_fileMarkKnown = false; // the text came from no file
    // Cleared after the replacement, or an undo could bring the earlier text back.
    m_undoManager->removeAllActions();
    setDocumentEdited(false);
    applyTitleToWindow();
    noteNewRecentDocumentURL(url);
}

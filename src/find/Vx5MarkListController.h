// The mark list of found places: the one controller of the application, its model (file nodes
// and marks, kept in step with the documents' edits, opens, saves and closes) and its window
// (the outline, jump, delete, clear, save as a results file, replace in marks).
#pragma once

#include "platform/Range.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QLabel;
class QModelIndex;
class QWidget;
class Vx5Document;
class Vx5FileMark;
class Vx5MarkListModel;
class Vx5MarkListOutlineView;
class Vx6MarkListReplacePanel;

class Vx5MarkListController : public QObject
{
    Q_OBJECT
public:
    static Vx5MarkListController *sharedInstance();
    // Lets the document core report edits, opens, closes and saves to the list.
    static void installDocumentHooks();

    // The mark-list window, made on first use.
    QWidget *MarkListPanel();
    void loadUI();
    Q_INVOKABLE void orderFrontMarkList(QAction *sender = nullptr);

    // One found place: the range in string, the text of document (or of the file at path for
    // a document that is not open; digest is then that text's MD5 when known). False when the
    // file already holds the range.
    bool addMarkWithDocument(Vx5Document *document, platform::Range markRange, const QString &path,
                             const QString &string, const QString &digest = QString());
    // After a batch of additions: shows the file's node open with the last mark selected.
    void reloadOutLineViewWithDocument(Vx5Document *document, const QString &path);
    // While held, those reloads only note the nodes to open; the release shows them all in one
    // reload, as the reloads one by one would have left the outline. A run over thousands of
    // files holds them for each slice of its work.
    void holdOutlineReloads();
    void releaseOutlineReloads();

    // --- the document core's reports
    void didProcessEditing(Vx5Document *document, platform::Range range, qsizetype change);
    void documentDidOpen(Vx5Document *document);
    void documentWillClose(Vx5Document *document);
    void documentDidSave(Vx5Document *document);
    // The document's marks become bookmarks; stops at the first range refused an anchor.
    void exportMarksAsBookMarks(Vx5Document *document);
    // A text view's selection dropped on the list (the mark-record drag type).
    bool addMarkFromDroppedRecord(const QByteArray &record);

    // --- the window's buttons
    Q_INVOKABLE void jumpButtonClicked(QAction *sender);
    Q_INVOKABLE void deleteButtonClicked(QAction *sender);
    Q_INVOKABLE void clearButtonClicked(QAction *sender);
    Q_INVOKABLE void saveButtonClicked(QAction *sender);
    Q_INVOKABLE void showReplacePanel(QAction *sender);
    void hideReplacePanel();
    void jumpWithRow(const QModelIndex &index);
    // Replace within marks with the finder's strings and option word.
    void replace();
    // Writes the results file; false (and the reason told) when it could not be written.
    bool saveAsPlainText(const QString &path);
    bool saveAsRichText(const QString &path);

    // The font of the list as stored; a window already built takes a new one at once.
    static QFont resultFont();
    void setDisplayFontIfLoaded(const QFont &font);

    Vx5MarkListModel *model() const { return m_model; }
    Vx5MarkListOutlineView *outLineView();
    Vx6MarkListReplacePanel *replacePanel();
    QString messageText() const;

private:
    Vx5MarkListController();
    void buildWindow();
    void showMessage(const QString &message);
    bool saveResults(const QString &path, int format);
    void didEndSaveSheet(bool accepted, const QString &path, int saveType);
    void replaceButtonClicked();
    bool isMarkSelected(const Vx5FileMark &file, qsizetype mark);
    void jumpToMark(Vx5Document *document, platform::Range range, bool opened);
    void showReloadedNodes(const std::vector<const Vx5FileMark *> &opened);

    Vx5MarkListModel *m_model;
    QPointer<QWidget> m_window;
    Vx5MarkListOutlineView *m_outline = nullptr;
    QLabel *m_messageField = nullptr;
    Vx6MarkListReplacePanel *m_replacePanel = nullptr;
    bool m_reloadsHeld = false;
    std::vector<const Vx5FileMark *> m_nodesToOpen; // in the order their reloads came
};

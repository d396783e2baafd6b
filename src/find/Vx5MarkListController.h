// The mark list as find all uses it: the shared controller that loads the mark-list window,
// takes one mark per found place, reloads a document's node and clears the list. The window and
// its model come with the mark list itself; until then the controller records what it is told,
// so that find all is built and tested against this interface.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;
class Vx5Document;

class Vx5MarkListController : public QObject
{
    Q_OBJECT
public:
    static Vx5MarkListController *sharedInstance();

    // The mark-list window, loaded on first use; nullptr while there is no window yet.
    QWidget *MarkListPanel();
    // Brings the mark-list window front.
    void orderFrontMarkList();
    // One found place: the range in string, the text of document (or of the file at path for
    // a document that is not open; path is empty for an open document).
    void addMarkWithDocument(Vx5Document *document, platform::Range markRange, const QString &path,
                             const QString &string);
    void reloadOutLineViewWithDocument(Vx5Document *document, const QString &path);
    Q_INVOKABLE void clearButtonClicked(QAction *sender);

    // What the controller was told since the list was last cleared.
    struct Mark
    {
        QPointer<Vx5Document> document;
        platform::Range range;
        QString path;
    };
    const QList<Mark> &marks() const { return m_marks; }
    int reloadCount() const { return m_reloadCount; }
    int clearCount() const { return m_clearCount; }
    int frontCount() const { return m_frontCount; }
    // Forgets everything told so far (tests start afresh).
    void reset();

private:
    Vx5MarkListController() = default;

    QList<Mark> m_marks;
    int m_reloadCount = 0;
    int m_clearCount = 0;
    int m_frontCount = 0;
};

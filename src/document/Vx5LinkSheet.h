// The link sheet: shows the link over the selection (or the character at the caret) and takes
// a new one dropped on its field: a file, a URL, text that is a URL or a mail address as a
// whole, or a bookmark. OK puts the new link in as one undo step; Clear takes the link away;
// Cancel changes nothing.
#pragma once

#include "document/Vx5LinkBookMark.h"
#include "platform/Range.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QVariant>

class QPushButton;
class Vx5Document;

// The drop field of the link sheet.
class Vx5LinkTextField : public QLabel
{
    Q_OBJECT
public:
    explicit Vx5LinkTextField(QWidget *parent = nullptr);
    // What a drop of the data does: true when the sheet took a new link.
    static bool canTake(const class QMimeData *data);

signals:
    void dropped(const class QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class Vx5LinkSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5LinkSheet(QWidget *parent = nullptr);

    Vx5Document *document() const { return m_document; }
    void setDocument(Vx5Document *document) { m_document = document; }
    void setLinkInfoForRange(platform::Range range);
    void dispTarget();
    void addFileLink(const QString &path);
    void addURLLink(const QUrl &url);
    void addBookmarkLink(const Vx5LinkBookMark &link);
    // Takes what was dropped on the field (first match wins); false with a beep or an alert
    // when nothing in it makes a link.
    bool takeDrop(const class QMimeData *data);

    void okClicked();
    void cancelClicked();
    void clearClicked();

    platform::Range targetRange() const { return m_targetRange; }
    QVariant targetLink() const { return m_targetLink; }
    bool isDirty() const { return m_dirty; }
    QString descriptionText() const;
    Vx5LinkTextField *dropField() const { return m_dropField; }
    QPushButton *clearButton() const { return m_clearButton; }

    // The description of a link, as the text view's tips show it; empty for no link.
    static QString descriptionOfLink(const QVariant &link);
    // A whole string that is a URL or a mail address.
    static bool isURLOrMail(const QString &text);

private:
    void removeCurrentLink();
    void setTargetLink(const QVariant &link);

    QPointer<Vx5Document> m_document;
    Vx5LinkTextField *m_dropField = nullptr;
    QPushButton *m_clearButton = nullptr;
    platform::Range m_targetRange;
    QVariant m_targetLink;
    bool m_dirty = false;
};

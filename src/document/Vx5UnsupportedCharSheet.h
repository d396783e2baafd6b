// The sheet shown when a document's text has characters its encoding cannot hold: cancel, check
// the text against the encoding, save in the encoding anyway (those characters become "?"), or
// choose another encoding in the save panel.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class Vx5UnsupportedCharSheet : public QDialog
{
    Q_OBJECT
public:
    enum Action { Cancel, EncodingCheck, ForceToSave, OtherEncoding };
    using DidEnd = std::function<void(Action)>;

    explicit Vx5UnsupportedCharSheet(QWidget *window);

    void setTitle(const QString &title);
    void setComment(const QString &comment);
    void setButtonTitle(const QString &title); // the force-to-save button's
    void setEncodingCheckEnabled(bool enabled);
    QString title() const;
    QString comment() const;

    // Opens the sheet on its window; the chosen action goes to didEnd once, after the sheet
    // closed, and the sheet deletes itself.
    void begin(DidEnd didEnd);

    void cancelClicked() { finish(Cancel); }
    void encodingCheckClicked() { finish(EncodingCheck); }
    void forceToSaveClicked() { finish(ForceToSave); }
    void otherEncodingClicked() { finish(OtherEncoding); }

protected:
    void reject() override { cancelClicked(); } // Escape and the window's close button

private:
    QPushButton *addActionButton(const QString &name, const QString &title, Action action);
    void finish(Action action);

    QLabel *m_titleString;
    QLabel *m_commentString;
    QPushButton *m_forceToSaveButton = nullptr;
    QPushButton *m_encodingCheckButton = nullptr;
    DidEnd m_didEnd;
    bool m_finished = false;
};

// The encoding-compatibility sheet: the user picks a target encoding and how the characters it
// cannot hold are shown (background colour, mark, replacement); Continue stores the choices and
// asks the document to check its text.
#pragma once

#include <QDialog>
#include <QPointer>

class EncodingPopUpButton;
class QCheckBox;
class Vx5ColorWell;
class Vx5Document;

class Vx5EncodingCompatibilityPanel : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5EncodingCompatibilityPanel(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    // The switches and the colour from the user defaults; the system encoding for rich text,
    // the document's own for plain text.
    void dispCurrentStates();
    void cancelClicked();
    void continueClicked();

    QCheckBox *checkBoxBackColor() const { return m_checkBoxBackColor; }
    QCheckBox *checkBoxMarkIt() const { return m_checkBoxMarkIt; }
    QCheckBox *checkBoxReplace() const { return m_checkBoxReplace; }
    EncodingPopUpButton *encodingPopupMenu() const { return m_encodingPopupMenu; }
    Vx5ColorWell *backColorWell() const { return m_backColorWell; }

protected:
    void reject() override { cancelClicked(); }

private:
    QPointer<Vx5Document> m_document;
    QCheckBox *m_checkBoxBackColor;
    QCheckBox *m_checkBoxMarkIt;
    QCheckBox *m_checkBoxReplace;
    EncodingPopUpButton *m_encodingPopupMenu;
    Vx5ColorWell *m_backColorWell;
};

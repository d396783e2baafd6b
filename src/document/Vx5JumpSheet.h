// The go-to-line sheet: a character position, line or paragraph number to select. The first
// time it counts what the document's line numbers count; later it keeps the user's choice.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class Vx5Document;

class Vx5JumpSheet : public QDialog
{
    Q_OBJECT
public:
    enum Mode { CharacterPosition = 0, Line = 1, Paragraph = 2 };

    explicit Vx5JumpSheet(QWidget *parent = nullptr);

    void setupWithDocument(Vx5Document *document);
    // False (with a beep, the sheet staying up) for a number past the end.
    bool goClicked();
    void cancelClicked();

    QLineEdit *lineNumberField() const { return m_fieldLineNumber; }
    QComboBox *lineOrParaPopup() const { return m_popLineOrPara; }
    int mode() const { return m_mode; }

private:
    QPointer<Vx5Document> m_document;
    QLineEdit *m_fieldLineNumber;
    QComboBox *m_popLineOrPara;
    int m_mode = -1; // the pop-up's index last used; -1 before the first set-up
};

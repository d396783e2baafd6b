// The prefix sheet: the quoting prefix (in a field that shows its blanks) and whether it goes
// after the indent; the prefix the sheet offers as default can be set and reverted.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

class QCheckBox;

// An entry field that shows spaces, tabs and line ends, so a prefix's trailing space is seen.
// Return presses the sheet's default button; Alt+Return breaks the line.
class Vx5PrefixTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Vx5PrefixTextView(QWidget *parent = nullptr);

    QString stringValue() const { return toPlainText(); }
    // Replaces the text and selects it.
    void setStringValue(const QString &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class Vx5PrefixSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5PrefixSheet(QWidget *parent = nullptr);

    void dispCurrentStates();
    void getCurrentStates();
    void setClicked();
    void cancelClicked();
    void setToDefaultClicked();
    void revertToDefaultClicked();

    Vx5PrefixTextView *prefixField() const { return m_fieldPrefix; }

private:
    Vx5PrefixTextView *m_fieldPrefix;
    QCheckBox *m_chkboxAfterIndent;
};

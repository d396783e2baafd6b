// The line-spacing sheet: the spacing below each line, in points, for the whole plain text or
// the selected paragraphs of rich text.
#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class Vx5Document;

class Vx5LineSpacingSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5LineSpacingSheet(QWidget *parent = nullptr);

    void setupWithDocument(Vx5Document *document);
    // False (with a beep, the sheet staying up) for a negative or missing number.
    bool okClicked();
    void cancelClicked();

    QLineEdit *spacingField() const { return m_fieldSpacing; }

private:
    QPointer<Vx5Document> m_document;
    QLineEdit *m_fieldSpacing;
};

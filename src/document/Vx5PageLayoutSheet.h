// The page layout sheet of one document: the four page margins in a chosen unit and the
// header and footer templates. It edits copies and gives them to the document only when the
// margins leave room for text on the paper.
#pragma once

#include "platform/ArchivedParagraphText.h"

#include <QDialog>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;
class Vx5Document;

class Vx5PageLayoutSheet : public QDialog
{
    Q_OBJECT
public:
    enum Unit { Points = 0, Centimeters = 1, Inches = 2 };

    explicit Vx5PageLayoutSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document);
    // Each showing starts in centimetres from the document's current values.
    void initVariables();
    void dispCurrentStates();
    void unitSelected(int item);
    void resetClicked();
    // False, with the sheet left open, while a margin is refused.
    bool setClicked();
    void cancelClicked();

    int unitIndex() const { return m_unitIndex; }
    QLineEdit *leftField() const { return m_leftMargin; }
    QLineEdit *rightField() const { return m_rightMargin; }
    QLineEdit *topField() const { return m_upMargin; }
    QLineEdit *bottomField() const { return m_downMargin; }
    QLabel *leftUnitLabel() const { return m_leftUnit; }
    QComboBox *unitPopup() const { return m_popUnitMenu; }
    QTextEdit *headerTextView() const { return m_headerText; }
    QTextEdit *footerTextView() const { return m_footerText; }
    QComboBox *headerVariablePopup() const { return m_headerVariables; }
    QComboBox *footerVariablePopup() const { return m_footerVariables; }
    QToolButton *headerRulerButton() const { return m_headerRuler; }

private:
    void showMargins(const QMarginsF &margins);
    // Shows the alert of a refused margin; false.
    bool refuse(const char *title, const char *message);

    QPointer<Vx5Document> m_document;
    int m_unitIndex = Centimeters;
    QSizeF m_paperSize;
    QMarginsF m_margins;
    platform::ParagraphText m_headerString;
    platform::ParagraphText m_footerString;
    QLineEdit *m_leftMargin;
    QLineEdit *m_rightMargin;
    QLineEdit *m_upMargin;
    QLineEdit *m_downMargin;
    QLabel *m_leftUnit;
    QLabel *m_rightUnit;
    QLabel *m_upUnit;
    QLabel *m_downUnit;
    QTextEdit *m_headerText;
    QTextEdit *m_footerText;
    QComboBox *m_popUnitMenu;
    QComboBox *m_headerVariables;
    QComboBox *m_footerVariables;
    QToolButton *m_headerRuler;
    QToolButton *m_footerRuler;
};

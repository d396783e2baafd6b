// The tab-width sheet: the document's tab width in a ruler unit, and whether Tab types spaces.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Vx5Document;

class Vx5TabWidthSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5TabWidthSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    void setupWithDocument(Vx5Document *document);
    void unitChanged();
    // False (with a beep, the sheet staying up) for a width of zero or less.
    bool setClicked();
    void cancelClicked();

    QComboBox *unitPopup() const { return m_unitPopup; }
    QLineEdit *widthField() const { return m_widthField; }
    QCheckBox *spacesForTabCheckBox() const { return m_spacesForTab; }

private:
    void showWidth();

    QPointer<Vx5Document> m_document;
    QComboBox *m_unitPopup;
    QLineEdit *m_widthField;
    QCheckBox *m_spacesForTab;
    double m_tabWidth = 0; // points, read at set-up
};

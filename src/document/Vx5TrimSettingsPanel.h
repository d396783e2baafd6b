// The hard-wrap settings sheet: the width in a unit of the user's choice, and whether wrapping
// adds the prefix, joins the lines first and repeats the indent. Set stores; Wrap Lines stores
// and wraps the selection.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Vx5Document;

class Vx5TrimSettingsPanel : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5TrimSettingsPanel(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    void dispCurrentStates();
    // False, with a beep, for a width of zero or less: nothing is stored.
    bool getCurrentStates();
    void trimWidthChanged();
    void widthUnitChanged();
    bool setClicked();
    bool trimLinesClicked();
    void cancelClicked();

    double trimWidth() const { return m_trimWidth; }

private:
    // Under the line-breaking rules a width in characters leaves room for the one character
    // the rules may let hang, so the field shows one less than the stored width holds.
    double hangingAllowance() const;
    void showWidth();

    QCheckBox *m_chkboxAddPrefix;
    QCheckBox *m_chkboxRemoveLFs;
    QCheckBox *m_chkboxAutoIndent;
    QLineEdit *m_fieldTrimWidth;
    QComboBox *m_popWidthUnit;
    QPointer<Vx5Document> m_document;
    double m_trimWidth = 0;   // points, as edited
    QString m_shownWidth;     // the field's text as last shown
    double m_shownPoints = 0; // the width it showed
};

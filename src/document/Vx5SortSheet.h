// The sort sheet: where the key starts (characters or delimited fields), the delimiter and the
// order options, kept in the user defaults; Sort sorts the selection or, after asking, the
// whole text.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class Vx5Document;

class Vx5SortSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5SortSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    void dispCurrentStates();
    void getCurrentStates();
    // False while the sheet stays up (whole text declined, or a delimiter that does not
    // compile).
    bool sortClicked();
    void cancelClicked();
    void defaultClicked();

private:
    QCheckBox *makeBox(const char *name, const char *title);

    QCheckBox *m_chkBoxDescending;
    QCheckBox *m_chkBoxIgnoreCase;
    QCheckBox *m_chkBoxIgnoreWidth;
    QCheckBox *m_chkBoxNumerical;
    QCheckBox *m_chkBoxYomiOrder;
    QPointer<Vx5Document> m_document;
    QLineEdit *m_fielddelimiter;
    QLineEdit *m_fieldPosition;
    QComboBox *m_popPositionUnit;
    QProgressBar *m_indicator;
};

// The width-conversion sheet: which classes of characters convert in one direction, as check
// boxes and as the flag's text form, kept in step; Convert runs the conversion on the selection
// (or, after asking, the whole text), Set only keeps the flag, and the flag can become the
// default that Unify uses.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Vx5Document;

class Vx5HanZenConvSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5HanZenConvSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    // Shows the direction and the flag last used in it.
    void dispCurrentStates(bool hanToZen);
    void showStates();
    quint64 cnvFlag() const { return m_flag; }
    bool hanToZen() const { return m_hanToZen; }

    void charsMatrixChanged(int tag, bool on);
    void marksMatrixChanged(int tag, bool on);
    void checkAllClicked();
    void clearAllClicked();
    // A typed text form; a form that is no flag is refused with a beep and shown as it was.
    void flagTextEdited();
    void convertClicked();
    void setDataClicked();
    void cancelClicked();
    void saveAsDefaults();
    void revertToDefaults();

    QCheckBox *classBox(int tag) const { return m_classBoxes.at(tag); }
    QCheckBox *symbolBox(int tag) const { return m_symbolBoxes.at(tag); }
    QLineEdit *flagField() const { return m_flagField; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *checkAllButton() const { return m_checkAll; }
    QPushButton *clearAllButton() const { return m_clearAll; }

private:
    QString flagKey() const;
    QString defaultsKey() const;
    void storeFlag();

    QPointer<Vx5Document> m_document;
    bool m_hanToZen = false;
    quint64 m_flag = 0;
    QLabel *m_title;
    QList<QCheckBox *> m_classBoxes;  // tags 0-3: bits 60-63
    QList<QCheckBox *> m_symbolBoxes; // tags 0-38: bits 0-38
    QPushButton *m_checkAll;
    QPushButton *m_clearAll;
    QLineEdit *m_flagField;
};

// The flag panel of the width action, one per opening: four class check boxes (tags 0-3 for
// bits 60-63) and 39 symbol check boxes (tag i for bit i), enabled only while the symbols class
// is on. Set writes the flag's 16 digits into the field, Reset shows the flag the panel opened
// with, Cancel (or closing the panel) leaves the field alone; either end re-enables the button
// that opened the panel and frees the manager.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QDialog;
class QWidget;

namespace zenfold {

class Vx5ZenHanManager : public QObject
{
    Q_OBJECT
public:
    // symbols: the 39 labels of the symbol check boxes, by bit.
    explicit Vx5ZenHanManager(const QString &symbols, QObject *parent = nullptr);
    ~Vx5ZenHanManager() override;

    void showPanel(const QString &flagText, const QString &title);
    void showStates();
    void charsMatrixChanged(int tag, bool on);
    void marksMatrixChanged(int tag, bool on);
    void setClicked();
    void resetClicked();
    void cancelClicked();
    void setParamField(QLineEdit *field) { m_paramField = field; }
    void setButtonID(QAbstractButton *button) { m_buttonID = button; }

    quint64 flag() const { return m_cnvFlag; }
    QDialog *panel() const { return m_zenHanPanel; }

private:
    void buildPanel(const QString &symbols);
    void finish();

    QList<QCheckBox *> m_charsMatrix;
    QList<QCheckBox *> m_marksMatrix;
    QWidget *m_marksBox = nullptr;
    QDialog *m_zenHanPanel = nullptr;
    QPointer<QLineEdit> m_paramField;
    QPointer<QAbstractButton> m_buttonID;
    quint64 m_cnvFlag = 0;
    quint64 m_defaultFlag = 0;
    bool m_finished = false;
};

} // namespace zenfold

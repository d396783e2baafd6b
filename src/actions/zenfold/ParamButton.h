// The button beside the flag field of the width action: opens a flag panel on the field's text,
// titled with the title label's text, and stays disabled while that panel is open, so one
// panel at a time edits the field.
#pragma once

#include <QPointer>
#include <QPushButton>

class QLabel;
class QLineEdit;

namespace zenfold {

class Vx5ZenHanManager;

class ParamButton : public QPushButton
{
    Q_OBJECT
public:
    ParamButton(QLineEdit &paramField, QLabel &paramTitle, QWidget *parent = nullptr);

    // The labels of the symbol check boxes, by bit.
    void setSymbols(const QString &symbols) { m_symbols = symbols; }
    // The panel's manager while it is open.
    Vx5ZenHanManager *openManager() const;

private:
    void buttonClicked();

    QLineEdit &m_paramField;
    QLabel &m_paramTitle;
    QString m_symbols;
    QPointer<Vx5ZenHanManager> m_manager;
};

} // namespace zenfold

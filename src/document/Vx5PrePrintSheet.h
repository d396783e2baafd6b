// The sheet shown while a long text is laid out on pages before it prints: the number of pages
// done so far, and Cancel, which ends the print without printing anything.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Vx5PrePrintSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5PrePrintSheet(QWidget *parent = nullptr);

    // Shows the number when it changed, redrawn at once.
    void setDonePage(int pages);
    int donePage() const { return m_pageDone; }
    QLabel *pageField() const { return m_pageField; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Escape cancels like the button.
    void reject() override;

signals:
    void cancelClicked();

private:
    QLabel *m_pageField = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_pageDone = -1;
};

// Page setup: the paper, its orientation and the scale of a document's pages, edited on a copy
// of its print information. Margins belong to the page layout sheet.
#pragma once

#include "pageview/PrintInfo.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class QSpinBox;

class Vx5PageSetupSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5PageSetupSheet(QWidget *parent = nullptr);

    void setupWithPrintInfo(const pageview::PrintInfo &info);
    // The copy with the choices made.
    pageview::PrintInfo printInfo() const;

    QComboBox *paperPopup() const { return m_paper; }
    QRadioButton *portraitButton() const { return m_portrait; }
    QRadioButton *landscapeButton() const { return m_landscape; }
    QSpinBox *scaleField() const { return m_scale; }
    // Selects the paper of a size id in the pop-up (false when it offers none).
    bool selectPaper(QPageSize::PageSizeId id);

private:
    pageview::PrintInfo m_info;
    QComboBox *m_paper = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QSpinBox *m_scale = nullptr;
};

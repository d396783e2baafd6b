/*
 * Edits paper, orientation and scale on a private copy of a document's print information.
 * setupWithPrintInfo() stores that copy and fills the controls from it, and printInfo() lays the
 * chosen values over the same copy, so settings without a control here come back as they went in.
 * The pop-up gets its papers in setupWithPrintInfo(), which therefore has to run before
 * selectPaper() can find one.
 */
#include "document/Vx5PageSetupSheet.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using platform::localized;

namespace {

// The papers offered, besides a document's own when it is none of these.
constexpr QPageSize::PageSizeId kPapers[] = {
    QPageSize::A3,    QPageSize::A4,      QPageSize::A5,        QPageSize::B4,
    QPageSize::B5,    QPageSize::JisB4,   QPageSize::JisB5,     QPageSize::Letter,
    QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive, QPageSize::Postcard,
};

} // namespace

Vx5PageSetupSheet::Vx5PageSetupSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupSheet"));
    setWindowTitle(localized("Page Setup"));
    auto *form = new QFormLayout;
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperPopup"));
    form->addRow(localized("Paper Size:"), m_paper);
    m_portrait = new QRadioButton(localized("Portrait"), this);
    m_landscape = new QRadioButton(localized("Landscape"), this);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    form->addRow(localized("Orientation:"), orientation);
    m_scale = new QSpinBox(this);
    m_scale->setObjectName(QStringLiteral("scaleField"));
    // PrintInfo keeps its limits as factors while the field counts whole percents: a limit of 0.5
    // would appear as 50.
    m_scale->setRange(int(pageview::PrintInfo::MinimumScale * 100),
                      int(pageview::PrintInfo::MaximumScale * 100));
    m_scale->setSuffix(QStringLiteral(" %"));
    form->addRow(localized("Scale:"), m_scale);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void Vx5PageSetupSheet::setupWithPrintInfo(const pageview::PrintInfo &info)
{
    m_info = info;
    // Emptied first, so that a second setup does not list the papers twice.
    m_paper->clear();
    const QPageSize own = info.pageSize();
    bool listed = false;
    for (QPageSize::PageSizeId id : kPapers) {
        m_paper->addItem(QPageSize::name(id), QVariant::fromValue(QPageSize(id)));
        listed = listed || own.isEquivalentTo(QPageSize(id));
    }
    // Without an item of its own, an unlisted paper would leave the pop-up on its first entry, and
    // printInfo() would return that paper instead.
    if (!listed) {
        const QSizeF points = own.size(QPageSize::Point);
        m_paper->addItem(own.name().isEmpty()
                             ? QStringLiteral("%1 × %2 pt").arg(points.width()).arg(points.height())
                             : own.name(),
                         QVariant::fromValue(own));
    }
    // Matches by size and not by id, so a custom paper with the measures of a listed one selects
    // the listed one.
    for (int item = 0; item < m_paper->count(); ++item) {
        if (m_paper->itemData(item).value<QPageSize>().isEquivalentTo(own))
            m_paper->setCurrentIndex(item);
    }
    const bool landscape = info.orientation() == QPageLayout::Landscape;
    m_landscape->setChecked(landscape);
    m_portrait->setChecked(!landscape);
    // Rounded because a plain cut can lose a percent: 0.29 * 100 is slightly below 29 and would
    // become 28.
    m_scale->setValue(int(std::lround(info.scalingFactor() * 100)));
}

// Compares ids, where setupWithPrintInfo() compares sizes. When no item has the id, the current
// choice stays.
bool Vx5PageSetupSheet::selectPaper(QPageSize::PageSizeId id)
{
    for (int item = 0; item < m_paper->count(); ++item) {
        if (m_paper->itemData(item).value<QPageSize>().id() == id) {
            m_paper->setCurrentIndex(item);
            return true;
        }
    }
    return false;
}

pageview::PrintInfo Vx5PageSetupSheet::printInfo() const
{
    pageview::PrintInfo info = m_info;
    const QPageSize paper = m_paper->currentData().value<QPageSize>();
    // An empty pop-up yields an invalid size; the copy then keeps both its paper and its
    // orientation, which are set together.
    if (paper.isValid())
        info.setPageSize(paper,
                         m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    info.setScalingFactor(m_scale->value() / 100.0);
    return info;
}

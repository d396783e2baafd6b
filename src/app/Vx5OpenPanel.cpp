#include "app/Vx5OpenPanel.h"

#include "app/Vx5OpenAccessoryView.h"
#include "platform/Localization.h"

#include <QGridLayout>

Vx5OpenPanel::Vx5OpenPanel(const QString &directory, bool withAccessory, QWidget *parent)
    : QFileDialog(parent, platform::localized("Open"), directory)
{
    setObjectName(QStringLiteral("openPanel"));
    setOption(QFileDialog::DontUseNativeDialog); // the options need the portable dialog
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    if (!withAccessory)
        return;
    m_accessory = new Vx5OpenAccessoryView(this);
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

void Vx5OpenPanel::setShowsHiddenFiles(bool show)
{
    setFilter(show ? filter() | QDir::Hidden : filter() & ~QDir::Hidden);
}

bool Vx5OpenPanel::showsHiddenFiles() const
{
    return filter().testFlag(QDir::Hidden);
}

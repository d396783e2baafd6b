#include "app/Vx5OpenPanel.h"

#include "app/Vx5OpenAccessoryView.h"
#include "platform/Localization.h"
#include "plugins/Vx5PluginInstall.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

namespace {
// A folder that does not exist would be typed into the name field as a file name.
QString existingFolder(const QString &directory)
{
    return QFileInfo(directory).isDir() ? directory : QDir::homePath();
}
} // namespace

Vx5OpenPanel::Vx5OpenPanel(const QString &directory, bool withAccessory, QWidget *parent)
    : QFileDialog(parent, platform::localized("Open"), existingFolder(directory))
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
    resize(size().expandedTo(sizeHint())); // the dialog sized itself before the options came
}

void Vx5OpenPanel::setShowsHiddenFiles(bool show)
{
    setFilter(show ? filter() | QDir::Hidden : filter() & ~QDir::Hidden);
}

bool Vx5OpenPanel::showsHiddenFiles() const
{
    return filter().testFlag(QDir::Hidden);
}

void Vx5OpenPanel::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && Vx5PluginInstall::isPluginBundle(chosen.first()) &&
        QFileInfo(chosen.first()).isDir()) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

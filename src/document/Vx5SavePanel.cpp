#include "document/Vx5SavePanel.h"

#include "document/DocumentSaveInfo.h"
#include "document/Vx5SaveAccessoryView.h"
#include "document/Vx5SaveRTFDAccessoryView.h"
#include "document/Vx5SaveRichAccessoryView.h"

#include "fileio/PathHelpers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

void Vx5SavePanel::begin(const SavePanelRequest &request, QWidget *window,
                         Validator isValidFilename, DidEnd didEnd)
{
    auto *panel = new Vx5SavePanel(request, window, std::move(isValidFilename));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(panel, &QDialog::finished, panel, [panel, didEnd](int) {
        if (didEnd)
            didEnd(panel->answer());
    });
    panel->open();
}

Vx5SavePanel::Vx5SavePanel(const SavePanelRequest &request, QWidget *parent,
                           Validator isValidFilename)
    : QFileDialog(parent, request.title, request.directory),
      m_isValidFilename(std::move(isValidFilename)), m_requiredExtension(request.requiredExtension),
      m_allowsOtherExtensions(request.allowsOtherExtensions)
{
    setObjectName(QStringLiteral("savePanel"));
    setOption(QFileDialog::DontUseNativeDialog); // the accessory needs the portable dialog
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(request.requiredExtension);
    selectFile(request.fileName);
    addAccessory(request);
}

void Vx5SavePanel::addAccessory(const SavePanelRequest &request)
{
    QWidget *accessory = nullptr;
    switch (request.accessoryKind) {
    case DocumentSaveInfo::AccessoryPlainText:
        m_accessory = new Vx5SaveAccessoryView(request, this);
        m_accessory->setSavePanel(this);
        accessory = m_accessory;
        break;
    case DocumentSaveInfo::AccessoryRichText: {
        auto *rich = new Vx5SaveRichAccessoryView(this);
        rich->setPopupFormat(request.documentType);
        m_formatAccessory = rich;
        break;
    }
    case DocumentSaveInfo::AccessoryPackage: {
        auto *package = new Vx5SaveRTFDAccessoryView(this);
        package->setPopupFormat(request.documentType);
        m_formatAccessory = package;
        break;
    }
    default:
        return;
    }
    if (m_formatAccessory) {
        m_formatAccessory->setPanel(this);
        accessory = m_formatAccessory;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

void Vx5SavePanel::setRequiredExtension(const QString &extension)
{
    m_requiredExtension = extension;
    setDefaultSuffix(extension);
    // The name typed so far takes the new extension, as the format's own panel would show it.
    auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!extension.isEmpty() && nameField && !nameField->text().isEmpty())
        nameField->setText(pathWithExtension(nameField->text(), extension));
}

QString Vx5SavePanel::chosenPath() const
{
    QString path = selectedFiles().value(0);
    if (path.isEmpty() || m_allowsOtherExtensions || m_requiredExtension.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(m_requiredExtension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + m_requiredExtension;
    return path;
}

void Vx5SavePanel::accept()
{
    const QString path = chosenPath();
    if (!path.isEmpty() && m_isValidFilename && !m_isValidFilename(path))
        return; // the panel stays up for another name
    QFileDialog::accept();
}

SavePanelResult Vx5SavePanel::answer() const
{
    SavePanelResult result;
    result.accepted = this->result() == QDialog::Accepted;
    result.path = chosenPath();
    if (m_accessory) {
        result.encoding = m_accessory->encoding();
        result.lineEndings = m_accessory->lineEndings();
        result.attachResource = m_accessory->attachResourceFork();
    }
    if (m_formatAccessory)
        result.formatTag = m_formatAccessory->selectedTag();
    return result; // file names show their extensions here: nothing to hide
}

/*
 * Runs a save dialog from opening to answer, with an accessory chosen by the request. The
 * accessories change the required extension and whether others are allowed while the panel is up,
 * and chosenPath() applies both to the typed name. accept() validates that path and asks about
 * replacing it before the dialog may close, and answer() derives the path the same way, so the
 * file asked about is the one reported.
 */
#include "document/Vx5SavePanel.h"

#include "document/DocumentSaveInfo.h"
#include "document/Vx5SaveAccessoryView.h"
#include "document/Vx5SaveRTFDAccessoryView.h"
#include "document/Vx5SaveRichAccessoryView.h"

#include "fileio/PathHelpers.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

void Vx5SavePanel::begin(const SavePanelRequest &request, QWidget *window,
                         Validator isValidFilename, DidEnd didEnd)
{
    auto *panel = new Vx5SavePanel(request, window, std::move(isValidFilename));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The finished signal comes after the result is set and while the panel still exists, since
    // closing only schedules its deletion; answer() can therefore still read the accessory's
    // widgets. It also comes on cancel.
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
    // Set before the rest because addAccessory() needs this dialog's grid layout, and
    // setRequiredExtension() and typedName() look up its child widgets by name.
    setOption(QFileDialog::DontUseNativeDialog); // the accessory needs the portable dialog
    // The dialog's own question names the typed file, which may not be the one written.
    setOption(QFileDialog::DontConfirmOverwrite);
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
        // The items are cut down before one is preselected, so that the fallback to the first item
        // lands on an offered format.
        rich->setOfferedTags(request.formatTags);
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
    // Rows count from 0, so row number rowCount() is a new one below the dialog's own, and the
    // accessory spans its full width.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

void Vx5SavePanel::setRequiredExtension(const QString &extension)
{
    m_requiredExtension = extension;
    setDefaultSuffix(extension);
    // The name typed so far takes the new extension, as the format's own panel would show it.
    auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // Read before the selection is cleared below, because typedName() may depend on
    // selectedFiles().
    const QString typed = typedName();
    if (extension.isEmpty() || !nameField || typed.isEmpty())
        return;
    // The file list selects every file the field names and keeps what it selected before; the
    // old file left selected would join the new name in the field ("a.rtf" "a.odt").
    if (auto *list = findChild<QListView *>(QStringLiteral("listView")))
        list->selectionModel()->clearSelection();
    nameField->setText(pathWithExtension(typed, extension));
}

// The one name in the field; the first of several the file list put there.
QString Vx5SavePanel::typedName() const
{
    auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString text = nameField ? nameField->text() : QString();
    // A leading quote marks the form with several names; selectedFiles() splits it into paths, and
    // value(0) is an empty string if there are none.
    if (!text.startsWith(QLatin1Char('"')))
        return text;
    return QFileInfo(selectedFiles().value(0)).fileName();
}

// The path that will be written. With "rtf" required and no others allowed, "a.txt" becomes
// "a.txt.rtf", while "a.RTF" stays because case is ignored. If others are allowed or none is
// required, the dialog's path is returned unchanged, including any default suffix the dialog
// added.
QString Vx5SavePanel::chosenPath() const
{
    QString path = selectedFiles().value(0);
    if (path.isEmpty() || m_allowsOtherExtensions || m_requiredExtension.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(m_requiredExtension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + m_requiredExtension;
    return path;
}

// The validator comes before the replace question, so the user is not asked about a name that is
// then refused. An empty path skips both checks and is left to the file dialog.
void Vx5SavePanel::accept()
{
    const QString path = chosenPath();
    if (!path.isEmpty() && m_isValidFilename && !m_isValidFilename(path))
        return; // the panel stays up for another name
    if (!path.isEmpty() && !replacingIsConfirmed(path))
        return;
    if (isPackageFolder(path))
        QDialog::accept(); // the file dialog would open the folder instead
    else
        QFileDialog::accept();
}

bool Vx5SavePanel::isPackageFolder(const QString &path)
{
    const QFileInfo file(path);
    return file.isDir() && file.suffix().compare(QLatin1String("rtfd"), Qt::CaseInsensitive) == 0;
}

bool Vx5SavePanel::replacingIsConfirmed(const QString &path)
{
    const QFileInfo file(path);
    // An ordinary folder needs no question: the file dialog opens it on accept instead of ending
    // with it as the answer.
    if (!file.exists() || (file.isDir() && !isPackageFolder(path)))
        return true;
    platform::AlertSpec spec;
    spec.title =
        platform::localized("“%1” already exists. Do you want to replace it?").arg(file.fileName());
    spec.message = platform::localized("A file with the same name already exists in “%1”. "
                                       "Replacing it will overwrite its current contents.")
                       .arg(QDir(file.absolutePath()).dirName());
    spec.buttons = {platform::localized("Cancel"), platform::localized("Replace")};
    // Position 1 in the button list is Replace; any other answer keeps the panel up.
    return platform::Alert::runModal(spec) == 1;
}

SavePanelResult Vx5SavePanel::answer() const
{
    SavePanelResult result;
    // The local variable hides QDialog::result(), hence this->. The path below is filled in after
    // a cancel too, so accepted must be checked first.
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

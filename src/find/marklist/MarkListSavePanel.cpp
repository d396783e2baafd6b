/*
 * Asks where the find results are to be saved and in which of two formats, and hands the answer to
 * a callback. begin() either takes the answer from an installed responder without showing a
 * window, or opens a dialog that deletes itself once closed. The two radio buttons hold the chosen
 * type, and the suffix the dialog adds to a bare name follows them.
 */
#include "find/marklist/MarkListSavePanel.h"

#include "platform/Localization.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

MarkListSavePanel::Responder &markListResponder()
{
    static MarkListSavePanel::Responder answer;
    return answer;
}

} // namespace

void MarkListSavePanel::setResponder(Responder answer)
{
    markListResponder() = std::move(answer);
}

void MarkListSavePanel::begin(const MarkListSaveRequest &request, QWidget *window, DidEnd didEnd)
{
    // With a responder set, didEnd runs before begin() returns; with the dialog it runs later,
    // after begin() has returned.
    if (markListResponder()) {
        didEnd(markListResponder()(request));
        return;
    }
    auto *panel = new MarkListSavePanel(request, window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // finished() also comes on cancel, so didEnd then gets an answer whose accepted is false.
    connect(panel, &QDialog::finished, panel, [panel, didEnd](int) { didEnd(panel->answer()); });
    panel->open();
}

MarkListSavePanel::MarkListSavePanel(const MarkListSaveRequest &request, QWidget *parent)
    : QFileDialog(parent, platform::localized("Save Find Results"), request.directory)
{
    setObjectName(QStringLiteral("markListSavePanel"));
    setOption(QFileDialog::DontUseNativeDialog); // the accessory needs the portable dialog
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    auto *accessory = new QWidget(this);
    auto *row = new QHBoxLayout(accessory);
    m_plainButton = new QRadioButton(platform::localized("Plain Text"), accessory);
    m_richButton = new QRadioButton(platform::localized("RTF"), accessory);
    row->addWidget(m_plainButton);
    row->addWidget(m_richButton);
    row->addStretch();
    auto *group = new QButtonGroup(accessory);
    group->addButton(m_plainButton, 0);
    group->addButton(m_richButton, 1);
    (request.saveType != 0 ? m_richButton : m_plainButton)->setChecked(true);
    // rowCount() is one past the last row, so the accessory gets a new row of its own across all
    // columns.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    connect(group, &QButtonGroup::idClicked, this, [this] { saveTypeChanged(); });
    // idClicked reports clicks and not the setChecked() above, so the starting suffix has to be
    // set here.
    setDefaultSuffix(extensionForType(request.saveType));
    selectFile(request.fileName + QLatin1Char('.') + extensionForType(request.saveType));
}

QString MarkListSavePanel::extensionForType(int saveType)
{
    return saveType != 0 ? QStringLiteral("rtf") : QStringLiteral("txt");
}

QString MarkListSavePanel::pathWithTypeExtension(const QString &path, int saveType)
{
    const QFileInfo info(path);
    // Only the part after the last dot is replaced: "/a/notes.txt" with type 1 loses 4 characters
    // and becomes "/a/notes.rtf", while "a.tar.gz" becomes "a.tar.rtf".
    const QString base =
        info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + QLatin1Char('.') + extensionForType(saveType);
}

int MarkListSavePanel::saveType() const
{
    return m_richButton->isChecked() ? 1 : 0;
}

void MarkListSavePanel::saveTypeChanged()
{
    setDefaultSuffix(extensionForType(saveType()));
}

MarkListSaveAnswer MarkListSavePanel::answer() const
{
    MarkListSaveAnswer answer;
    answer.accepted = result() == QDialog::Accepted && !selectedFiles().isEmpty();
    answer.saveType = saveType();
    answer.path = selectedFiles().value(0);
    return answer;
}

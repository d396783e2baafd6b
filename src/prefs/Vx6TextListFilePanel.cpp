/*
 * Asks for a file to import or export, and reads and writes such files as UTF-8. begin() gives its
 * answer through didEnd, either at once from the responder or when the dialog ends. Reading fails
 * silently and leaves the alert to the caller, while writing reports its own failure.
 */
#include "prefs/Vx6TextListFilePanel.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringDecoder>

using platform::localized;

namespace Vx6TextListFilePanel {

namespace {
Responder &responder()
{
    // Empty until setResponder() fills it, and an empty one means that the dialog is used.
    static Responder answer;
    return answer;
}

// Qt's own dialog takes a widget below its file list: the merge-or-replace choice.
QButtonGroup *addMergeChoice(QFileDialog *panel)
{
    auto *grid = qobject_cast<QGridLayout *>(panel->layout());
    auto *merge = new QRadioButton(localized("Merge"), panel);
    auto *replace = new QRadioButton(localized("Replace"), panel);
    merge->setChecked(true);
    auto *group = new QButtonGroup(panel);
    // The ids are what begin() reads back: 0 merges, 1 replaces.
    group->addButton(merge, 0);
    group->addButton(replace, 1);
    if (grid) {
        const int row = grid->rowCount();
        grid->addWidget(merge, row, 0);
        grid->addWidget(replace, row, 1);
    }
    return group;
}
} // namespace

void setResponder(Responder answer)
{
    responder() = std::move(answer);
}

void begin(const Vx6TextListFileRequest &request, QWidget *window, DidEnd didEnd)
{
    if (responder()) {
        // Here didEnd runs before begin() returns; with the dialog it runs later, so callers must
        // cope with both.
        didEnd(responder()(request));
        return;
    }
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("textListFilePanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The merge choice is put into the dialog's own grid layout, which a native dialog does not
    // offer.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    QButtonGroup *mergeChoice = nullptr;
    if (request.saving) {
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setFileMode(QFileDialog::AnyFile);
        panel->selectFile(request.fileName);
    } else {
        panel->setAcceptMode(QFileDialog::AcceptOpen);
        panel->setFileMode(QFileDialog::ExistingFile);
        mergeChoice = addMergeChoice(panel);
    }
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Sent on accept and on cancel alike, so didEnd is called in both cases, with an empty path
    // after a cancel.
    QObject::connect(panel, &QDialog::finished, panel, [panel, mergeChoice, didEnd](int result) {
        const QStringList chosen = panel->selectedFiles();
        Vx6TextListFileAnswer answer;
        if (result == QDialog::Accepted && !chosen.isEmpty())
            answer.path = chosen.first();
        // A save panel has no such choice and answers with merge set.
        answer.merge = !mergeChoice || mergeChoice->checkedId() == 0;
        didEnd(answer);
    });
    panel->open();
}

std::optional<QString> readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    // The error state is known only after decoding. Plain ASCII passes, being valid UTF-8.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool writeUtf8(const QString &path, const QString &text, QWidget *window)
{
    QSaveFile file(path);
    // The text goes to a temporary file that replaces the target in commit(); if an earlier step
    // fails, commit() is not reached and the target keeps its contents.
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    platform::AlertSpec spec;
    spec.title = localized("The file could not be written.");
    // Both values go in with one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    spec.message = QStringLiteral("%1\n%2").arg(path, file.errorString());
    spec.buttons = {localized("OK")};
    spec.window = window;
    platform::Alert::runModal(spec);
    return false;
}

// Kept apart from readUtf8(), so that a caller such as the samples menu can pass over a bad file
// without an alert.
void showNotUtf8Alert(QWidget *window)
{
    platform::AlertSpec spec;
    spec.title = localized("Failed to Loading...");
    spec.message = localized("The text encoding of the file should be UTF-8 or ASCII.");
    spec.buttons = {localized("OK")};
    spec.window = window;
    platform::Alert::runModal(spec);
}

} // namespace Vx6TextListFilePanel

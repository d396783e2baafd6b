/*
 * Gets one property-list path and passes it to a callback. begin lets an installed responder
 * answer at once; without one it opens a Qt file dialog, whose finished signal brings the answer
 * later.
 */
#include "prefs/Vx5KeyBindFilePanel.h"

#include "platform/Localization.h"

#include <QDir>
#include <QFileDialog>

namespace Vx5KeyBindFilePanel {

namespace {
Responder &responder()
{
    static Responder answer;
    return answer;
}
} // namespace

void setResponder(Responder answer)
{
    responder() = std::move(answer);
}

void begin(const Vx5KeyBindFileRequest &request, QWidget *window, DidEnd didEnd)
{
    // On this route didEnd has already run when begin returns, so callers must not count on a
    // delay.
    if (responder()) {
        didEnd(responder()(request));
        return;
    }
    const QString title = !request.title.isEmpty() ? request.title
                          : request.saving         ? platform::localized("Output Key Bindings")
                                                   : platform::localized("Load Key Bindings");
    auto *panel = new QFileDialog(window, title, request.directory);
    panel->setObjectName(QStringLiteral("keyBindFilePanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setNameFilter(platform::localized("Property Lists") + QStringLiteral(" (*.plist)"));
    if (request.saving) {
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setFileMode(QFileDialog::AnyFile);
        panel->setDefaultSuffix(QStringLiteral("plist"));
        panel->selectFile(request.fileName);
    } else {
        panel->setAcceptMode(QFileDialog::AcceptOpen);
        panel->setFileMode(QFileDialog::ExistingFile);
    }
    // Without a window there is nothing to be modal to, so the whole application is blocked
    // instead.
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // finished comes after a cancel too, when selectedFiles may still name a file, so the result
    // is tested as well.
    QObject::connect(panel, &QDialog::finished, panel, [panel, didEnd](int result) {
        const QStringList chosen = panel->selectedFiles();
        didEnd(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString());
    });
    panel->open();
}

} // namespace Vx5KeyBindFilePanel

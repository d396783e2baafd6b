// Documents opened from real files while the encoding dialogs are answered from a script: each
// application-modal dialog goes to the next prepared answer, which sees the dialog as it runs.
#pragma once

#include "app/Vx5DocumentController.h"
#include "app/Vx5EncodingPreviewDialog.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/ModalDialog.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"

#include <QPushButton>

#include <deque>
#include <functional>

class EncodingDialogFixture : public EditorFixture
{
protected:
    using Answer = std::function<void(Vx5EncodingPreviewDialog *)>;

    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5EncodingManager::sharedInstance().revertToDefaultEncodings();
        platform::ModalDialog::setResponder([this](QDialog *dialog) {
            auto *asked = qobject_cast<Vx5EncodingPreviewDialog *>(dialog);
            ASSERT_TRUE(asked);
            shown.push_back(asked->objectName());
            if (answers.empty()) {
                asked->reject();
                return;
            }
            const Answer answer = answers.front();
            answers.pop_front();
            answer(asked);
        });
    }
    void TearDown() override
    {
        platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
        EditorFixture::TearDown();
    }

    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    static QByteArray encoded(const QString &text, platform::StringEncoding encoding)
    {
        return encodings::encode(text, encoding, false).bytes;
    }
    static void click(QDialog *dialog, const char *button)
    {
        dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }
    static EncodingPopUpButton *popUpOf(QDialog *dialog)
    {
        return dialog->findChild<EncodingPopUpButton *>();
    }
    // Opens the file as a file handed to the editor (command line, drop).
    static Vx5Document *open(const QString &path)
    {
        Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
        return Vx5Document::documentForPath(path);
    }

    std::deque<Answer> answers;
    QStringList shown; // the object names of the dialogs run, in order
};

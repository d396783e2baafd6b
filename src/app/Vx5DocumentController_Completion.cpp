// Word completion across documents: the find fields offer the front document's words, and a
// changed dictionary makes every open document build its word list anew.
#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "platform/NotificationCenter.h"
#include "tools/Vx5FindFieldCompletion.h"

void Vx5DocumentController::resetCompletionDictionaries()
{
    for (Vx5Document *document : documents())
        document->resetCompletionDictionary();
}

void Vx5DocumentController::installFindFieldCompletion()
{
    Vx5FindFieldCompletion::setFrontDocumentWordsProvider(
        []() -> std::optional<Vx5CompletionWords> {
            Vx5Document *front = sharedDocumentController()->currentDocument();
            if (!front)
                return std::nullopt;
            return front->completionWords();
        });
    // The completion editor saved a dictionary.
    const QString saved = QStringLiteral("Vx6CompletionDictionaryDidSave");
    platform::NotificationCenter::defaultCenter().removeObserver(sharedDocumentController(), saved);
    platform::NotificationCenter::defaultCenter().addObserver(
        saved, sharedDocumentController(), [](const platform::Notification &) {
            sharedDocumentController()->resetCompletionDictionaries();
        });
}

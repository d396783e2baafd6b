// The save road of a document.
#include "document/Vx5Document.h"

#include "platform/Alert.h"

bool Vx5Document::canSaveWithoutSheet() const
{
    return !isUntitled();
}

void Vx5Document::saveDocument(bool rememberName, bool shouldClose, Vx5Continuation whenDone)
{
    Q_UNUSED(rememberName);
    Q_UNUSED(shouldClose);
    // Writing files arrives with the save road; until then nothing is claimed as saved.
    platform::AlertSpec spec;
    spec.title = localizedString(QStringLiteral("Couldn't save the document."), true);
    spec.message = localizedString(QStringLiteral("Saving is not available yet."), true);
    spec.window = window();
    platform::Alert::beginSheet(spec, nullptr);
    if (whenDone)
        whenDone(false);
}

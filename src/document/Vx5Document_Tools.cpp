// What the text tools share on the document: asking before a command runs on the whole text.
#include "document/Vx5Document.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

bool Vx5Document::wholeDocumentConfirmFor(const QString &commandName)
{
    platform::AlertSpec spec;
    spec.title = platform::localized("%@ will be carried out for the whole document. Are you sure?")
                     .replace(QStringLiteral("%@"), commandName);
    spec.message = platform::localized("If not, push Cancel button, select the area you want "
                                       "and retry.");
    spec.buttons = {platform::localized("OK"), platform::localized("Cancel")};
    return platform::Alert::runModal(spec) == 0;
}

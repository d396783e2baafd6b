// Large files open in the layout that lays out only what is shown, if the user agrees.
#include "document/Vx5Document.h"

#include "document/ContiguousLayoutLimit.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

using platform::localized;

// Changes nothing but the document's settings, and just after the user has agreed. No view is told
// from here.
void Vx5Document::forceNonContiguousLayoutIfLarge()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (!defaults.boolForKey(settingskey::forceNonContiguousLayout))
        return;
    const qint64 limit = defaults.integerForKey(settingskey::contiguousLayoutLimit);
    // The length handed over is the number of characters in the storage, not the file's size on
    // disk.
    if (!isLargeForContiguousLayout(m_textStorage->length(), limit))
        return;
    // All three settings already have the values that a Yes would give, so there is nothing to
    // ask.
    if (m_settings.docWindowType == 0 && m_settings.lineNumberUnit == 1 &&
        m_settings.allowsNonContiguousLayout)
        return;
    platform::AlertSpec question;
    question.title = localized("Forced non-Contiguous Layouting");
    question.message = localized("As the file size exceeds %dMB, the document will be opened with "
                                 "wrap-to-window and paragraph number mode.")
                           .replace(QLatin1String("%d"), QString::number(limit));
    question.buttons = {localized("Yes"), localized("No")};
    // The answer is the button's index, so 0 is Yes. Any other result leaves the settings as they
    // were.
    if (platform::Alert::runModal(question) != 0)
        return;
    m_settings.allowsNonContiguousLayout = true;
    m_settings.docWindowType = 0;
    m_settings.lineNumberUnit = 1;
}

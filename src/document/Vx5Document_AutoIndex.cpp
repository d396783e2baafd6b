// The auto index of a document: its rows (the language set's, or the general ones without a
// set) and the previous and next index place.
#include "document/Vx5Document.h"

#include "coloring/Vx6LanguageSetData.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "tools/Vx6AutoIndex.h"

// The set name alone picks the source: a document with a set gets that set's answer even when it
// holds nothing, and only an empty name reaches the general array in the settings. The optional is
// handed on unchanged, so callers decide what a missing array means.
std::optional<QVariantList> Vx5Document::autoIndexTableArray() const
{
    if (!m_syntaxColoringName.isEmpty())
        return Vx6LanguageSetData::autoIndexRows(m_syntaxColoringName);
    return platform::UserDefaults::standard().arrayForKey(settingskey::generalAutoIndexArray);
}

void Vx5Document::prevSmartIndex(QAction *)
{
    jumpToSmartIndexPlace(false);
}

void Vx5Document::nextSmartIndex(QAction *)
{
    jumpToSmartIndexPlace(true);
}

void Vx5Document::jumpToSmartIndexPlace(bool forward)
{
    const QList<Vx6AutoIndex::Row> rows =
        Vx6AutoIndex::rowsFrom(autoIndexTableArray().value_or(QVariantList()));
    // Without a text storage the search runs over an empty string.
    const QString &text = m_textStorage ? m_textStorage->string() : QString();
    const std::optional<platform::Range> place =
        forward ? Vx6AutoIndex::nextPlace(text, rows, selectedRange())
                : Vx6AutoIndex::previousPlace(text, rows, selectedRange());
    // No place in that direction gives a beep and leaves the selection as it was.
    if (!place) {
        platform::Alert::beep();
        return;
    }
    setSelectedRange(*place, true);
    // The selection is read back here, so the new one has to be set first.
    showFindIndicatorForRange(selectedRange());
}

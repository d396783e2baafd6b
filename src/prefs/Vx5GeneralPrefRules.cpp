/*
 * Holds the fixed tables and the one small text rule behind the General pane, as functions that
 * use no widgets and keep no changing state. The pane fills its stamp pop-ups from the two orders,
 * passes typed ruler text through rulerCharFrom(), and asks for the keys of the visible tab when
 * reverting.
 */
#include "prefs/Vx5GeneralPrefRules.h"

#include "names/Vx5SettingsKeys.h"

namespace Vx5GeneralPrefRules {

// Holds each number from 0 to 14 once; a number left out could not be chosen in the pop-up.
const QList<int> &dateTypeOrder()
{
    static const QList<int> order = {1, 10, 11, 0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14};
    return order;
}

// Holds each number from 0 to 11 once, under the same condition.
const QList<int> &timeTypeOrder()
{
    static const QList<int> order = {9, 0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8};
    return order;
}

// Nothing is trimmed: "abc" gives "a", and a leading space is kept as the character.
QString rulerCharFrom(const QString &typed)
{
    return typed.isEmpty() ? QStringLiteral("m") : typed.left(1);
}

QStringList revertKeysOfTab(const QString &tabIdentifier)
{
    if (tabIdentifier == QLatin1String("Edit"))
        return {settingskey::nonContiguousLayout,     settingskey::continuousSpellChecking,
                settingskey::grammarChecking,         settingskey::undoEnabled,
                settingskey::dontClearUndoWhenSaving, settingskey::smartTextEditing,
                settingskey::smartLinkEditing,        settingskey::smartQuotesEditing,
                settingskey::swapYenAndBackSlash,     settingskey::dateStampType,
                settingskey::timeStampType,           settingskey::separateJpAndEngWithSpace,
                settingskey::insertResizedImage};
    if (tabIdentifier == QLatin1String("View"))
        return {settingskey::verticalScrollUnit, settingskey::smoothPlainText,
                settingskey::smoothRichText,     settingskey::rulerBaseChar,
                settingskey::rulerBaseFontName,  settingskey::rulerBaseFontSize,
                settingskey::cursorShape,        settingskey::marginForDocumentEnd};
    if (tabIdentifier == QLatin1String("Advanced"))
        return {settingskey::onlineUpdateCheck,      settingskey::openSimpleRevert,
                settingskey::showDefaultContextMenu, settingskey::dragAndDropTextDelay,
                settingskey::workaroundArabicBug,    settingskey::recentLimits,
                settingskey::remoteLimits,           settingskey::fileDrawerHistoryMax,
                settingskey::showFileDrawerAtRight,  settingskey::energySave};
    // An unknown or empty identifier reverts nothing.
    return {};
}

} // namespace Vx5GeneralPrefRules

#include "prefs/Vx5GeneralPrefRules.h"

namespace Vx5GeneralPrefRules {

const QList<int> &dateTypeOrder()
{
    static const QList<int> order = {1, 10, 11, 0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14};
    return order;
}

const QList<int> &timeTypeOrder()
{
    static const QList<int> order = {9, 0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8};
    return order;
}

QString rulerCharFrom(const QString &typed)
{
    return typed.isEmpty() ? QStringLiteral("m") : typed.left(1);
}

QStringList revertKeysOfTab(const QString &tabIdentifier)
{
    if (tabIdentifier == QLatin1String("Edit"))
        return {"Vx5NonContiguousLayout", "Vx5ContinuousSpellChecking", "Vx6_GrammarChecking",
                "Vx5Undo", "Vx5DontClearUndoWhenSaving", "Vx5SmartTextEditing",
                "Vx6_SmarkLinkEditing", "Vx6_SmarkQuotesEditing", "Vx5SwapYenAndBackSlash",
                "Vx5DateStampType", "Vx5TimeStampType", "Vx6SeparateJpAndEngWithSpace",
                "Vx6InsertResizedImage"};
    if (tabIdentifier == QLatin1String("View"))
        return {"Vx5VerticalScrollUnit", "Vx5SmoothTextPlain", "Vx5SmoothTextRich",
                "Vx5RulerBaseChar", "Vx5RulerBaseFontName", "Vx5RulerBaseFontSize",
                "Vx5CursorShape", "Vx5_MarginForDocumentEnd"};
    if (tabIdentifier == QLatin1String("Advanced"))
        return {"Vx5OnlineUpdateCheck", "Vx5OpenSimpleRever", "Vx5ShowDefaultContextMenu",
                "NSDragAndDropTextDelay", "Vx5WorkaroundArabicBug", "Vx5RecentLimits",
                "Vx5RemoteLimits", "Vx6FDHistoryArrayMax", "Vx6ShowFileDrawerAtRight",
                "Vx7_EnergySave"};
    return {};
}

} // namespace Vx5GeneralPrefRules

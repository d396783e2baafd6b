// One Japanese text laid out by a document's layout manager under the line-breaking rules with
// the factory character sets, in a monospaced CJK font whose full-width cell is 20 pixels.
#pragma once

#include "ViewsTestSupport.h"
#include "document/Vx5TextStorage.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5LayoutManager.h"

#include <QFont>
#include <QStringList>

namespace vxviews {

// The factory line-breaking sets, and the end-kinsoku option.
QVariantMap factoryLineBreakingDefaults(bool endKinsokuOption);

struct JapaneseLayout
{
    static constexpr qreal padding = platform::TextContainer::DefaultLineFragmentPadding;
    static QFont font();
    // The advance of a full-width character.
    static qreal cell();
    // A container width whose lines hold that many full-width cells.
    static qreal widthOfCells(int cells);

    JapaneseLayout(const QString &text, qreal containerWidth, bool endKinsokuOption);

    QStringList lineTexts();
    // Columns of pixels with ink at or right of x, text drawn in container coordinates.
    int inkColumnsPast(qreal x);
    // The same past the right end of the line: the container width less its padding.
    int inkColumnsPastTheLineEnd();

    TemporaryDefaults settings;
    Vx5TextStorage storage;
    Vx5LayoutManager layout;
    platform::TextContainer container;
};

} // namespace vxviews

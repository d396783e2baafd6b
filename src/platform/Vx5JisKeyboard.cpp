/*
 * Combines the XKB layout list with the focused view's composing state, both fetched through
 * replaceable functions on each query.
 */
#include "platform/Vx5JisKeyboard.h"

#include "platform/XkbLayout.h"
#include "platform/text/TextViewBase.h"

#include <QApplication>

namespace {
bool focusedViewIsComposing()
{
    // Without a focused widget, or with one of another class, the cast gives null and the answer
    // is false.
    const auto *view = qobject_cast<platform::TextViewBase *>(QApplication::focusWidget());
    return view && view->hasMarkedText();
}
} // namespace

Vx5JisKeyboard::Sources &Vx5JisKeyboard::sources()
{
    static Sources sources{&platform::XkbLayout::currentLayouts, &focusedViewIsComposing};
    return sources;
}

bool Vx5JisKeyboard::isRomajiKeyboad()
{
    const std::optional<QString> layouts = sources().layouts ? sources().layouts() : std::nullopt;
    // Only the first entry counts: "jp,us" passes, "us,jp" does not.
    if (!layouts || layouts->section(QLatin1Char(','), 0, 0).trimmed() != QLatin1String("jp"))
        return false;
    return !(sources().isComposing && sources().isComposing());
}

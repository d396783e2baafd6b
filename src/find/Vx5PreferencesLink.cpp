/*
 * Holds the callbacks the preferences window installs and forwards the find windows' requests to
 * them. Each forwarder tests its callback first, so a call before installation does nothing.
 */
#include "find/Vx5PreferencesLink.h"

namespace Vx5PreferencesLink {

namespace {
Calls &installed()
{
    static Calls calls;
    return calls;
}
} // namespace

void install(Calls calls)
{
    // The whole set is replaced: a callback left empty in the new set turns its request back into
    // a no-op.
    installed() = std::move(calls);
}

void showPrefPanel()
{
    if (installed().showPrefPanel)
        installed().showPrefPanel();
}

void selectPrefItemByLabel(const QString &label)
{
    if (installed().selectPrefItemByLabel)
        installed().selectPrefItemByLabel(label);
}

void updatePrefItemByLabel(const QString &label)
{
    if (installed().updatePrefItemByLabel)
        installed().updatePrefItemByLabel(label);
}

namespace {
std::function<void(const QString &)> &autoIndexSelection()
{
    // Kept apart from Calls, so either can be installed without disturbing the other.
    static std::function<void(const QString &)> select;
    return select;
}
} // namespace

void installAutoIndexSelection(std::function<void(const QString &title)> select)
{
    autoIndexSelection() = std::move(select);
}

void selectAutoIndexRowsOf(const QString &title)
{
    if (autoIndexSelection())
        autoIndexSelection()(title);
}

} // namespace Vx5PreferencesLink

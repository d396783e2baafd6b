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

} // namespace Vx5PreferencesLink

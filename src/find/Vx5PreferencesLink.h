// How the find windows reach the preferences window, which installs these calls when it is
// built; until then they do nothing.
#pragma once

#include <QString>

#include <functional>

namespace Vx5PreferencesLink {

struct Calls
{
    std::function<void()> showPrefPanel;
    std::function<void(const QString &label)> selectPrefItemByLabel;
    // Shows the stored values of the pane again, when the window holds it.
    std::function<void(const QString &label)> updatePrefItemByLabel;
};

void install(Calls calls);
void showPrefPanel();
void selectPrefItemByLabel(const QString &label);
void updatePrefItemByLabel(const QString &label);

// The auto-index pane shows the rows of the language set of that title ("General Documents":
// the rows of documents without a set); installed by the pane.
void installAutoIndexSelection(std::function<void(const QString &title)> select);
void selectAutoIndexRowsOf(const QString &title);

} // namespace Vx5PreferencesLink

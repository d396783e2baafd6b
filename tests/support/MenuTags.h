// Tags of the menu items tests choose, named once.
#pragma once

namespace menutag {

constexpr int addToMarkList = 122200;
constexpr int showRuler = 130200;
constexpr int showLineNumbers = 130310;
constexpr int showDrawer = 131200;
constexpr int documentInfo = 131210;
constexpr int bookmarks = 131220;
constexpr int bookmarksFromFindResults = 131221;
constexpr int properties = 131230;

} // namespace menutag

// The identifiers of the document toolbar's items: the editor's own 24 and the standard ones.
#pragma once

#include <QString>

namespace Vx6ToolbarIdentifiers {
// Names the toolbar items by fixed strings, which the configuration stores in the user defaults
// and compares when it reads them back. The text, not the constant's name, is what counts:
// changing it makes an already stored item unknown, and it is dropped on reading. No two constants
// may share a text, or the configuration could not tell the items apart. A new item must also be
// listed in allowedItemIdentifiers to be offered and kept.
inline const QString SaveDoc = QStringLiteral("Save Document Item Identifier");
inline const QString ShowFindPanel = QStringLiteral("Show Find Panel Item Identifier");
inline const QString CharSizeMenu = QStringLiteral("CharSize Menu Item Identifier");
inline const QString FontMenu = QStringLiteral("Font Menu Item Identifier");
inline const QString CharColorMenu = QStringLiteral("CharColor Menu Item Identifier");
inline const QString LineEndings = QStringLiteral("LineEndings Item Identifier");
inline const QString Encodings = QStringLiteral("Encodings Item Identifier");
inline const QString Kerning = QStringLiteral("Kerning Item Identifier");
inline const QString Baseline = QStringLiteral("Baseline Item Identifier");
inline const QString Script = QStringLiteral("Super/Subscript Item Identifier");
inline const QString ViewMode = QStringLiteral("View Mode Item Identifier");
inline const QString Invisibles = QStringLiteral("Invisibles Item Identifier");
inline const QString DocWidth = QStringLiteral("Doc Width Item Identifier");
inline const QString MarkerMenu = QStringLiteral("Marker Menu Item Identifier");
inline const QString Location = QStringLiteral("Location Item Identifier");
// Keep this text letter for letter, since toolbars stored with it would otherwise lose the item.
inline const QString RulerGauge = QStringLiteral("Ruler Guage Item Identifier");
inline const QString Browsers = QStringLiteral("Browsers Item Identifier");
inline const QString SearchDoc = QStringLiteral("Search Document Item Identifier");
inline const QString ReplaceDoc = QStringLiteral("Replace Document Item Identifier");
inline const QString ShowDocInfo = QStringLiteral("Show Doc Info Item Identifier");
inline const QString FileDrawer = QStringLiteral("File Drawer Item Identifier");
inline const QString ShowBookMarks = QStringLiteral("Show BookMarks Item Identifier");
inline const QString AddBookmark = QStringLiteral("Add Bookmark Item Identifier");
inline const QString AutoIndex = QStringLiteral("AutoIndex Item Identifier");

// Standard items every toolbar offers.
inline const QString ShowFonts = QStringLiteral("Show Fonts Item Identifier");
inline const QString ShowColors = QStringLiteral("Show Colors Item Identifier");
inline const QString Print = QStringLiteral("Print Item Identifier");
inline const QString Customize = QStringLiteral("Customize Item Identifier");
// This one and the two below are the identifiers isRepeatable accepts, so a toolbar may hold
// several of each; adding any other a second time moves it.
inline const QString FlexibleSpace = QStringLiteral("Flexible Space Item Identifier");
inline const QString Space = QStringLiteral("Space Item Identifier");
inline const QString Separator = QStringLiteral("Separator Item Identifier");
} // namespace Vx6ToolbarIdentifiers

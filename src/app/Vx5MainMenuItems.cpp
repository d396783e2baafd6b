#include "app/Vx5MainMenuItems.h"

#include <array>

namespace {
using Rows = std::vector<Vx5MenuRow>;

QList<QKeySequence> keys(std::initializer_list<const char *> portable)
{
    QList<QKeySequence> list;
    for (const char *text : portable)
        list.append(QKeySequence(QString::fromLatin1(text)));
    return list;
}

// The desktop's standard keys, with our own where the desktop names none.
QList<QKeySequence> standard(QKeySequence::StandardKey key,
                             std::initializer_list<const char *> fallback = {})
{
    QList<QKeySequence> list = QKeySequence::keyBindings(key);
    for (const QKeySequence &extra : keys(fallback)) {
        if (!list.contains(extra))
            list.append(extra);
    }
    return list;
}

Vx5MenuRow item(const char *title, int tag, const char *selector,
                QList<QKeySequence> shortcuts = {})
{
    Vx5MenuRow row;
    row.title = title;
    row.tag = tag;
    row.selector = selector;
    row.shortcuts = std::move(shortcuts);
    return row;
}

Vx5MenuRow check(const char *title, int tag, const char *selector)
{
    Vx5MenuRow row = item(title, tag, selector);
    row.checkable = true;
    return row;
}

Vx5MenuRow separator()
{
    return Vx5MenuRow{};
}

Vx5MenuRow submenu(const char *title, int tag, Rows rows)
{
    Vx5MenuRow row;
    row.title = title;
    row.tag = tag;
    row.submenu = std::move(rows);
    return row;
}

struct NamedColor
{
    const char *name;
    int red, green, blue;
};

constexpr std::array<NamedColor, 16> kTextColors{{
    {"Black", 0, 0, 0},           {"Gray", 32768, 32768, 32768},
    {"Silver", 49152, 49152, 49152}, {"White", 65535, 65535, 65535},
    {"Maroon", 32768, 0, 0},      {"Red", 65535, 0, 0},
    {"Purple", 32768, 0, 32768},  {"Fuchsia", 65535, 0, 65535},
    {"Green", 0, 32768, 0},       {"Lime", 0, 65535, 0},
    {"Olive", 32768, 32768, 0},   {"Yellow", 65535, 65535, 0},
    {"Navy", 0, 0, 32768},        {"Blue", 0, 0, 65535},
    {"Teal", 0, 32768, 32768},    {"Aqua", 0, 65535, 65535},
}};

constexpr std::array<NamedColor, 7> kMarkerColors{{
    {"Red", 65535, 49152, 49152},   {"Pink", 65535, 49152, 65535},
    {"Purple", 49152, 49152, 65535}, {"Blue", 49152, 65535, 65535},
    {"Green", 49152, 65535, 49152}, {"Yellow", 65535, 65535, 49152},
    {"Clear", 65535, 65535, 65535},
}};

QColor colorOf(const NamedColor &c)
{
    return QColor::fromRgba64(quint16(c.red), quint16(c.green), quint16(c.blue));
}

Rows colorRows(int firstTag, const char *selector, const NamedColor *colors, int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i) {
        Vx5MenuRow row = item(colors[i].name, firstTag + i, selector);
        row.swatch = colorOf(colors[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows withHead(Rows head, Rows tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

namespace Vx5MainMenuItems {

QColor menuColorForTag(int tag)
{
    if (tag >= 140211 && tag <= 140226)
        return colorOf(kTextColors[size_t(tag - 140211)]);
    if (tag >= 140231 && tag <= 140237)
        return colorOf(kMarkerColors[size_t(tag - 140231)]);
    return QColor();
}

QString menuColorNameForTag(int tag)
{
    if (tag >= 140211 && tag <= 140226)
        return QString::fromLatin1(kTextColors[size_t(tag - 140211)].name);
    if (tag >= 140231 && tag <= 140237)
        return QString::fromLatin1(kMarkerColors[size_t(tag - 140231)].name);
    return QString();
}

Vx5MenuTable fileMenu()
{
    return {"&File", 100000, {
        item("New", 100100, "createNewWindow", standard(QKeySequence::New)),
        item("New Tab", 100150, "addNewTab", keys({"Ctrl+T"})),
        item("Open...", 100200, "open", standard(QKeySequence::Open)),
        separator(),
        item("Close", 100300, "performClose", standard(QKeySequence::Close, {"Ctrl+W"})),
        item("Close Tab", 100305, "performCloseTab"),
        item("Close Window", 100310, "performCloseAllTab", keys({"Ctrl+Shift+W"})),
        item("Close All", 100320, "closeAll", keys({"Ctrl+Alt+W"})),
        item("Save", 110600, "saveDocument", standard(QKeySequence::Save)),
        item("Save As...", 100410, "saveDocumentAs",
             standard(QKeySequence::SaveAs, {"Ctrl+Shift+S"})),
        item("Save To...", 100415, "saveDocumentTo"),
        item("Save All", 100420, "saveAll", keys({"Ctrl+Alt+S"})),
        item("Save Selection...", 111400, "saveSelection"),
        item("Revert...", 110900, "revertDocumentToSaved"),
        separator(),
        submenu("Text Encoding", 111800, {
            item("Fix Garbled Text...", 111801, "showFixGrabledSheet"),
            item("Check Encoding Compatibility...", 111802, "showEncodingCompatibilitySheet"),
            item("Unsupported Characters...", 111803, "showUnsupportedCharSheet"),
        }),
        item("Compare Documents...", 119990, "openComparePanel"),
        separator(),
        item("Page Setup...", 111600, "runPageLayout"),
        item("Page Layout...", 111610, "showPageLayout"),
        item("Print...", 111700, "printDocument", standard(QKeySequence::Print)),
        item("Print Selection...", 111500, "printSelection"),
        separator(),
        item("Quit Vellox X", 100900, "terminate", standard(QKeySequence::Quit, {"Ctrl+Q"})),
    }};
}

Vx5MenuTable editMenu()
{
    return {"&Edit", 120000, {
        item("Undo", 120100, "undo", standard(QKeySequence::Undo)),
        item("Redo", 120200, "redo", keys({"Ctrl+Shift+Z", "Ctrl+Y"})),
        separator(),
        item("Cut", 120300, "cut", standard(QKeySequence::Cut)),
        item("Copy", 120400, "copy", standard(QKeySequence::Copy)),
        item("Paste", 120500, "paste", standard(QKeySequence::Paste)),
        item("Paste as Plain Text", 121600, "pasteAsPlainText"),
        item("Paste as Rich Text", 121700, "pasteAsRichText"),
        item("Paste Style Only", 121750, "pasteStyleOnly"),
        item("Delete", 120600, "deleteBackward"),
        item("Select All", 120700, "selectAll", standard(QKeySequence::SelectAll)),
        separator(),
        item("Copy as rich text", 121800, "copyAsPlainText"),
        item("Show Character Code", 121850, "showCodeWithToolTip"),
        item("Insert Page Break", 121900, "insertPageBreak"),
        item("Balance", 121500, "balanceParentheses"),
        item("Previous Selection", 121300, "previousSelection"),
        item("Go to Line...", 121400, "goToLine", keys({"Ctrl+L"})),
        item("Add to Mark List", 122200, "addToMarkList"),
        item("Find and Select...", 122000, "orderFrontFindAndSelectPanel"),
        item("Jump to Selection", 182400, "centerSelectionInVisibleArea"),
        separator(),
    }};
}

std::vector<Vx5MenuRow> editMenuAfterFind()
{
    return {
        separator(),
        submenu("Spelling and Grammar", 121000, {
            item("Show Spelling and Grammar...", 121001, "showGuessPanel"),
            item("Check Document Now", 121002, "checkSpelling"),
            separator(),
            check("Check Spelling While Typing", 121003, "toggleContinuousSpellChecking"),
            check("Check Grammar With Spelling", 121004, "toggleGrammarChecking"),
            check("Correct Spelling Automatically", 121005, "toggleAutomaticSpellingCorrection"),
        }),
        submenu("Substitutions", 122300, {
            check("Smart Copy/Paste", 122301, "toggleSmartInsertDelete"),
            check("Smart Quotes", 122302, "toggleAutomaticQuoteSubstitution"),
            check("Smart Dashes", 122308, "toggleAutomaticDashSubstitution"),
            check("Smart Links", 122303, "toggleAutomaticLinkDetection"),
            check("Data Detectors", 122305, "toggleAutomaticDataDetection"),
            check("Text Replacement", 122306, "toggleAutomaticTextReplacement"),
            separator(),
            check("Space Between Japanese and Latin", 122304, "toggleLanguageSeparation"),
        }),
        submenu("Speech", 122400, {
            item("Start Speaking", 122401, "startSpeaking"),
            item("Stop Speaking", 122402, "stopSpeaking"),
        }),
        separator(),
        check("Auto Indent", 121200, "toggleAutoIndent"),
        check("Completion", 122100, "toggleCompletionMode"),
        separator(),
        item("Preferences...", 120900, "showPreferencesPanel",
             standard(QKeySequence::Preferences, {"Ctrl+,"})),
    };
}

Vx5MenuTable viewMenu()
{
    return {"&View",
            130000,
            {
                item("Zoom In", 130910, "dispScaleUp", standard(QKeySequence::ZoomIn)),
                item("Zoom Out", 130920, "dispScaleDown", standard(QKeySequence::ZoomOut)),
                separator(),
                item("Show Ruler", 130200, "hideRuler"),
                submenu("Ruler Unit", 130600,
                        {
                            check("Points", 130601, "rulerToPoint"),
                            check("Centimeters", 130602, "rulerToCm"),
                            check("Inches", 130603, "rulerToInch"),
                            check("Characters", 130604, "rulerToChar"),
                        }),
                submenu("Line Numbers", 130300,
                        {
                            item("Show Line Numbers", 130310, "toggleNumberVisible"),
                            separator(),
                            check("Hide", 130301, "hideLineNumbers"),
                            check("Narrow", 130302, "showNumbersInNarrow"),
                            check("Wide", 130303, "showNumbersInWide"),
                            separator(),
                            check("Line", 130701, "lineUnitToLine"),
                            check("Paragraph", 130702, "lineUnitToPara"),
                        }),
                item("Show ControlCharacters", 130400, "toggleShowsControlCharacters"),
                submenu("Invisible Characters", 131000,
                        {
                            item("Show Them", 131005, "toggleInvisibles"),
                            separator(),
                            check("Line Endings", 131001, "toggleShowsInvisible"),
                            check("Tabs", 131002, "toggleShowsInvisible"),
                            check("Spaces", 131003, "toggleShowsInvisible"),
                            check("Full-width Spaces", 131004, "toggleShowsInvisible"),
                            check("No-Break Spaces", 131006, "toggleShowsInvisible"),
                            check("Line Separators", 131007, "toggleShowsInvisible"),
                            check("Form Feeds", 131008, "toggleShowsInvisible"),
                            check("Vertical Tabs", 131009, "toggleShowsInvisible"),
                        }),
                separator(),
                item("Wrap To Page", 130500, "WrapToPageOrWindow"),
                item("Wrap to Window", 140499, "wrapToWindow"),
                item("Wrap to Page", 130510, "wrapToPage"),
                separator(),
                submenu("Coloring", 131100,
                        {
                            item("Recolor", 131101, "doRecoloring"),
                            check("Color While Typing", 131102, "toggleAutoColoring"),
                            separator(),
                            check("None", 131103, "setSyntaxColoring"),
                        }),
                submenu("Browse", 131300,
                        {
                            item("Default Browser", 131301, "viewWithBrowser"),
                        }),
                separator(),
                item("Show Drawer", 131200, "showDrawer"),
                item("Document Info", 131210, "showDocumentInfo"),
                item("Bookmarks", 131220, "showBookmarks"),
                item("Bookmarks from Find Results", 131221, "importFromFindResults"),
                item("Properties", 131230, "showProperties"),
                item("Open File Drawer", 131250, "toggleFileDrawer"),
                item("Full Screen", 131800, "toggleFullScreen", standard(QKeySequence::FullScreen)),
                separator(),
                submenu("Toolbar", 171000,
                        {
                            item("Show Toolbar", 171010, "toggleToolbarShown"),
                            item("Customize Toolbar...", 171020, "customizeToolbar"),
                            separator(),
                            item("Go to Toolbar Find Field", 171600, "selectToolbarFindField"),
                            item("Search", 171610, "searchUsingToolbarTextField"),
                            item("Find History", 171620, "findHistorySelectedFromToolbar"),
                            item("Clear Find History", 171630, "clearFindHistoryFromToolbar"),
                            item("Find Menu", 171640, "findMenuSelectedFromToolbar"),
                            item("Replace", 171650, "replaceUsingToolbarTextField"),
                            item("Replace History", 171660, "replaceHistorySelectedFromToolbar"),
                            item("Clear Replace History", 171670, "clearReplaceHistoryFromToolbar"),
                            item("Replace Menu", 171680, "replaceMenuSelectedFromToolbar"),
                            item("Regular Expression", 171690, "toggleRegExpression"),
                            separator(),
                            item("Ruler Button", 130210, "rulerButtonClicked"),
                            item("Document Width", 140490, "docWidthMenuSelectedFromToolbar"),
                            item("Line Ending", 171700, "changeLineEndingFromToolbar"),
                            item("Encoding", 171710, "changeEncodingFromToolbar"),
                            item("Character Size", 171720, "changeCharSizeFromToolbar"),
                            item("Character Color", 171730, "changeCharColorFromToolbar"),
                        }),
            }};
}

Vx5MenuTable formatMenu()
{
    const Rows textColors = colorRows(140211, "setCharColorFromMenu", kTextColors.data(),
                                      int(kTextColors.size()));
    const Rows markerColors = colorRows(140231, "setMarkerColorFromMenu", kMarkerColors.data(),
                                        int(kMarkerColors.size()));
    return {"F&ormat", 140000, {
        submenu("Font", 140100, {
            item("Bigger", 140110, "fontBigger"),
            item("Smaller", 140120, "fontSmaller"),
        }),
        submenu("Style", 140200, {
            item("Underline", 140201, "underline"),
            item("Superscript", 140202, "superscript"),
            item("Subscript", 140203, "subscript"),
            item("Unscript", 140204, "unscript"),
            item("Raise Baseline", 140205, "upBaseLineClicked"),
            item("Lower Baseline", 140206, "downBaseLineClicked"),
        }),
        submenu("Text Color", 140210, withHead({
            item("Show Colors...", 140209, "orderFrontForeColorPanel"),
            separator()}, textColors)),
        submenu("Marker", 140230, withHead({
            item("Show Marker Colors...", 140229, "orderFrontBackColorPanel"),
            separator()}, markerColors)),
        item("Colors...", 141600, "showColoringSheet"),
        separator(),
        submenu("Document Width", 140450, {
            check("Follows Window Width", 140401, "changeDocWidthMode"),
            check("Fixed Width", 140402, "changeDocWidthMode"),
            check("Follows Page Width", 140403, "changeDocWidthMode"),
            check("No Wrapping", 140404, "changeDocWidthMode"),
            separator(),
            item("Document Width...", 140400, "showDocWidthSheet"),
        }),
        submenu("Word Wrapping", 140900, {
            check("Standard", 140901, "changeWordwrappingMode"),
            check("Japanese Rules", 140902, "changeWordwrappingMode"),
            check("Any Character", 140903, "changeWordwrappingMode"),
        }),
        item("Tab Width...", 140800, "showTabWidthSheet"),
        submenu("Line Spacing", 141000, {
            item("Line Spacing...", 141100, "changeLineSpacing"),
            item("Increase", 141010, "increaseLineSpace"),
            item("Decrease", 141020, "decreaseLineSpace"),
        }),
        item("Wrapped Line Indent...", 141200, "changeWrappedLineIndent"),
        item("Link...", 131400, "showLinkSheet"),
        item("List...", 141300, "showListSheet"),
        item("Table...", 141400, "showTableSheet"),
        item("Ruled Paper...", 141650, "showRuledPaperSheet"),
        separator(),
        item("Make Plain Text", 140500, "MakePlainOrRichText"),
        item("Make Layout Vertical", 141500, "MakeHoriOrVertText"),
        item("Prevent Editing", 140600, "toggleEditable"),
        item("Allow Hyphenation", 140700, "toggleHyphenation"),
        separator(),
        item("Shift Left", 141700, "shiftLeft", keys({"Ctrl+["})),
        item("Shift Right", 141800, "shiftRight", keys({"Ctrl+]"})),
        item("Move Up and Scroll", 141930, "moveUpAndScroll"),
        item("Move Down and Scroll", 141940, "moveDownAndScroll"),
        item("Insert Date", 141910, "stampDate"),
        item("Insert Time", 141920, "stampTime"),
        separator(),
        submenu("Text Tools", 180000, {
            item("Trim Lines", 180100, "trimLines"),
            item("Trim Settings...", 180110, "showTrimSettings"),
            item("Remove Line Feeds and Tabs", 180200, "removeLFandTab"),
            item("Use Selection as Prefix", 182200, "takePrefixFromSelection"),
            item("Prefix...", 180300, "showPrefix"),
            item("Add Prefix", 180310, "addPrefix"),
            item("Add Prefix with Wrapping", 180320, "addPrefixWithWrapping"),
            item("Remove Prefix", 180330, "removePrefix"),
            separator(),
            item("Sort...", 180400, "doSort"),
            item("Reverse Lines", 180410, "reverseLines"),
            item("Remove Duplicates", 180420, "removeDuplicates"),
            item("Count Duplicate Lines", 180430, "countDuplicateLines"),
            separator(),
            item("Tabs to Spaces", 180500, "tabToSpace"),
            item("Spaces to Tabs", 180510, "spaceToTab"),
            item("Remove Leading Spaces", 180520, "removePrecedingSpace"),
            item("Remove Trailing Spaces", 180530, "removeTailingSpace"),
            item("Full-width Space to Single", 180540, "fullwidthSpaceToSingle"),
            separator(),
            item("Upper Case", 180600, "toUpper"),
            item("Lower Case", 180610, "toLower"),
            item("Capitalize", 180620, "captalize"),
            item("Kanji to Hiragana", 180630, "kanjiToHiragana"),
            item("Hiragana/Katakana", 180640, "convertHiraganaKatakana"),
            item("To Full Width", 180650, "toFullwidth"),
            item("To Half Width", 180660, "toHalfwidth"),
            item("Unify Character Width", 180670, "unifyCharWidth"),
            item("Precompose Unicode", 180680, "PrecomposeUnicode"),
            item("Decompose Unicode", 180690, "DecomposeUnicode"),
            separator(),
            item("Previous Smart Index", 180700, "prevSmartIndex"),
            item("Next Smart Index", 180710, "nextSmartIndex"),
        }),
        submenu("HTML", 200000, {
            item("Preview in Browser", 200100, "browseHTMLFromMenu"),
            item("Preview in All Browsers", 200110, "browseWithAllBrowsers"),
            item("View Source", 200120, "viewHTMLSource"),
            separator(),
            item("Validate", 200200, "validateHTML"),
            item("Check Links", 200210, "checkLinks"),
            item("Validate and Check Links", 200220, "checkBoth"),
            item("Check Recursively", 200230, "recursiveCheck"),
            separator(),
            item("Beautify", 200300, "beautifyHTML"),
            item("Beautify Selection", 200310, "beautifyHTMLSelection"),
            item("Minimize", 200320, "minimizeHTML"),
            separator(),
            item("Select Tag", 200400, "selectTag"),
            item("Select Tag Pair", 200410, "selectPairTag"),
            item("Select Element", 200420, "selectElement"),
            item("Edit Selected Tag...", 200430, "editSelectedTag"),
            item("Element Help", 200440, "htmlElementHelp"),
            separator(),
            item("HTML Colors...", 200500, "orderFrontHTMLColorPanel"),
            item("To Entity Reference", 200510, "toEntityReference"),
            item("To Numeric Entity Reference", 200520, "toEntityReference2"),
            separator(),
            item("New Table...", 200600, "makeNewTable"),
            item("Table from CSV", 200610, "makeTableFromCSV"),
            item("Ordered List", 200620, "makeOrderedList"),
            item("Unordered List", 200630, "makeUnorderedList"),
            item("Definition List", 200640, "makeDefinitionList"),
            separator(),
            item("Open HTML Editor", 200700, "openVxHTML"),
        }),
    }};
}

Vx5MenuTable windowMenu()
{
    return {"&Window", 150000, {
        item("Select Previous Tab", 150100, "selectLeftTabView", keys({"Ctrl+PgUp"})),
        item("Select Next Tab", 150200, "selectRightTabView", keys({"Ctrl+PgDown"})),
        item("Move Tab to New Window", 150250, "moveTabToNewWindow"),
        item("Merge All Windows", 150260, "mergeAllWindows"),
        item("Hide TabBar", 150270, "toggleTabBar"),
        separator(),
        item("Tile Two Windows Horizontally", 150300, "tile2DocHorizontally"),
        item("Tile Two Windows Vertically", 150400, "tile2DocVertically"),
        item("Tile All Windows Horizontally", 150500, "tileAllDocHorizontally"),
        item("Tile All Windows Vertically", 150600, "tileAllDocVertically"),
        item("Bring Next Window to Front", 150700, "nextWindowToFront"),
    }};
}

Vx5MenuTable helpMenu()
{
    return {"&Help", 160000, {
        item("Vellox X Help", 160100, "showHelp", standard(QKeySequence::HelpContents)),
        item("About Vellox X", 160200, "orderFrontStandardAboutPanel"),
        item("Check for Updates...", 160300, "versionCheckClicked"),
    }};
}

} // namespace Vx5MainMenuItems

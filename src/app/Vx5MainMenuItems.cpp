/*
 * Describes the contents of the menu bar as plain data: tables of titles, tags, command names,
 * shortcuts and nested submenus, with no action or widget created here. Small builders in the
 * unnamed namespace each make one kind of row, and the menu functions nest their results and
 * return a fresh table by value on every call. The two colour tables are used in both directions:
 * colorRows() turns a position into a tag, and the two lookup functions turn a tag back into a
 * colour or a name. That round trip works only while the order and length of the tables agree with
 * the tag ranges in menutag. The Edit menu comes in two parts, editMenu() and editMenuAfterFind(),
 * so that other rows can stand between them.
 */
#include "app/Vx5MainMenuItems.h"

#include "names/Vx5MenuTags.h"

#include <array>

namespace {
using Rows = std::vector<Vx5MenuRow>;

// Parses each text with QKeySequence's string constructor and keeps the order given, so the key
// meant to come first must be written first. An empty list is valid and gives an item with no
// shortcut; standard() relies on this when it is called without a fallback.
QList<QKeySequence> keys(std::initializer_list<const char *> portable)
{
    QList<QKeySequence> list;
    // The texts are read as Latin-1, so key names have to be spelled in plain characters that Qt
    // knows, such as "PgUp" or "Ctrl+,". The compiler cannot catch a misspelled key name, which
    // would just leave the item without the intended shortcut.
    for (const char *text : portable)
        list.append(QKeySequence(QString::fromLatin1(text)));
    return list;
}

// The desktop's standard keys, with our own where the desktop names none.
QList<QKeySequence> standard(QKeySequence::StandardKey key,
                             std::initializer_list<const char *> fallback = {})
{
    // The answer depends on the platform and desktop the program runs on, and may hold several
    // sequences or none. An item built with standard() and no fallback, such as Zoom In, therefore
    // has no shortcut on a desktop that defines none for it.
    QList<QKeySequence> list = QKeySequence::keyBindings(key);
    // The fallback keys are merged in even when the desktop's list is not empty, and they go
    // behind the desktop's own. For Close with the fallback Ctrl+W, an empty list becomes
    // {Ctrl+W}, a list {Ctrl+F4} becomes {Ctrl+F4, Ctrl+W}, and {Ctrl+F4, Ctrl+W} stays as it is.
    for (const QKeySequence &extra : keys(fallback)) {
        // Without this test a key named by both the desktop and the fallback would be listed twice
        // on the same item.
        if (!list.contains(extra))
            list.append(extra);
    }
    return list;
}

// Builds a plain command row. The selector is the text of the command that gets sent, so a change
// of spelling here changes which command is asked for, and the compiler will not notice. The
// swatch, the submenu and the checkable flag keep the defaults of Vx5MenuRow.
Vx5MenuRow item(const char *title, int tag, const char *selector,
                QList<QKeySequence> shortcuts = {})
{
    Vx5MenuRow row;
    row.title = title;
    row.tag = tag;
    row.selector = selector;
    // The list was taken by value, so it can be moved into the row; the parameter must not be read
    // after this.
    row.shortcuts = std::move(shortcuts);
    return row;
}

// A command row that can also show a check mark. It takes no shortcuts, so a checkable item that
// needs one must have them set on the returned row. The mark itself is not part of the table: the
// row says only that the item can carry one, and validation sets it.
Vx5MenuRow check(const char *title, int tag, const char *selector)
{
    Vx5MenuRow row = item(title, tag, selector);
    row.checkable = true;
    return row;
}

// A separator is a row with nothing filled in, so code that reads a table has to recognise it by
// its empty fields. For the same reason a real item must never be left without its title, tag and
// selector.
Vx5MenuRow separator()
{
    return Vx5MenuRow{};
}

// Builds a row that opens another list of rows. It gets a title and a tag but no selector, since
// it opens its rows and sends no command itself. The nested rows are owned by the row, so a whole
// menu can be copied or moved as one value.
Vx5MenuRow submenu(const char *title, int tag, Rows rows)
{
    Vx5MenuRow row;
    row.title = title;
    row.tag = tag;
    row.submenu = std::move(rows);
    return row;
}

// One colour of a menu: its name, which serves as the item's title and as the answer of
// menuColorNameForTag(), and its three channels on a 16-bit scale from 0 to 65535.
struct NamedColor
{
    const char *name;
    // The channels are ints so that the tables can be written with plain literals, but colorOf()
    // narrows them to 16 bits. A value above 65535 would wrap round: 65536 would come out as 0.
    int red, green, blue;
};

// The position in this table is part of each colour's identity, because its tag is
// format::firstTextColor plus its index: Black is +0, Red is +5 and Aqua is +15. Inserting or
// reordering entries gives existing tags other colours. The 16 entries must span exactly
// firstTextColor to lastTextColor, so a new colour needs a change to the array size and to the tag
// range as well. An array size larger than the list would compile and leave entries whose name is
// a null pointer.
constexpr std::array<NamedColor, 16> kTextColors{{
    {"Black", 0, 0, 0},
    {"Gray", 32768, 32768, 32768},
    {"Silver", 49152, 49152, 49152},
    {"White", 65535, 65535, 65535},
    {"Maroon", 32768, 0, 0},
    {"Red", 65535, 0, 0},
    {"Purple", 32768, 0, 32768},
    {"Fuchsia", 65535, 0, 65535},
    {"Green", 0, 32768, 0},
    {"Lime", 0, 65535, 0},
    {"Olive", 32768, 32768, 0},
    {"Yellow", 65535, 65535, 0},
    {"Navy", 0, 0, 32768},
    {"Blue", 0, 0, 65535},
    {"Teal", 0, 32768, 32768},
    {"Aqua", 0, 65535, 65535},
}};

// The same rule of order holds here, counted from format::firstMarkerColor: Red is +0 and Yellow
// is +5. Clear must stay last, at +6, because format::clearMarker closes the range. Names also
// occur in the text colours with other values: Red is 65535, 0, 0 there and 65535, 49152, 49152
// here, so a name alone does not identify a colour; the tag does.
constexpr std::array<NamedColor, 7> kMarkerColors{{
    {"Red", 65535, 49152, 49152},
    {"Pink", 65535, 49152, 65535},
    {"Purple", 49152, 49152, 65535},
    {"Blue", 49152, 65535, 65535},
    {"Green", 49152, 65535, 49152},
    {"Yellow", 65535, 65535, 49152},
    {"Clear", 65535, 65535, 65535},
}};

// Keeps the full 16 bits of each channel instead of reducing them to 8 first. Read back through
// QColor's 8-bit getters, 32768 gives 128, 49152 gives 192 and 65535 gives 255. No alpha is
// passed, so Qt's default applies and the colour is opaque.
QColor colorOf(const NamedColor &c)
{
    return QColor::fromRgba64(quint16(c.red), quint16(c.green), quint16(c.blue));
}

// Makes one row for each table entry, with consecutive tags from firstTag. All rows share one
// selector, so the command name does not say which colour was chosen; the tag does, and
// menuColorForTag() turns it back into the colour. With kTextColors, i = 4 gives "Maroon" with the
// tag firstTextColor + 4. The caller must pass the true length of the array as count, since
// nothing here checks it; a count of 0 gives an empty list.
Rows colorRows(int firstTag, const char *selector, const NamedColor *colors, int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i) {
        Vx5MenuRow row = item(colors[i].name, firstTag + i, selector);
        // Only colour rows get a swatch. It comes from the same entry as the title and through the
        // same colorOf() as the lookup by tag, so the colour shown and the colour looked up cannot
        // differ.
        row.swatch = colorOf(colors[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Joins two lists of rows, which a braced list cannot do, as it takes single rows and not a whole
// vector. Both arguments are the function's own copies, so the caller's lists stay unchanged and
// the iterators of tail remain valid while head grows. For Text Color, 2 head rows and 16 colour
// rows give 18; for Marker, 2 and 7 give 9.
Rows withHead(Rows head, Rows tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

namespace Vx5MainMenuItems {

using namespace menutag;

// Reverses the numbering of colorRows(): the tag less the first tag of its range is the index into
// the table. The tag may be any number; one outside both ranges gives an invalid QColor, so
// callers should test isValid(). Black is a valid colour and is not mistaken for a missing one.
QColor menuColorForTag(int tag)
{
    // Both ends are inclusive, and the test must come before the subtraction is cast: a tag below
    // the range would become a huge index. operator[] does not check bounds, so lastTextColor may
    // be at most firstTextColor + 15.
    if (tag >= format::firstTextColor && tag <= format::lastTextColor)
        return colorOf(kTextColors[size_t(tag - format::firstTextColor)]);
    // clearMarker counts as a marker colour here: it gives index 6, the valid white of the Clear
    // entry. A caller that wants to remove the marker and not paint white has to compare the tag
    // itself. The table's 7 entries allow indexes 0 to 6 only.
    if (tag >= format::firstMarkerColor && tag <= format::clearMarker)
        return colorOf(kMarkerColors[size_t(tag - format::firstMarkerColor)]);
    return QColor();
}

// Uses the same two ranges as menuColorForTag(), and the two must be changed together, or a tag
// could have a colour without a name. The result is the untranslated name from the table, "Clear"
// for clearMarker, and a null QString for a tag that is no colour.
QString menuColorNameForTag(int tag)
{
    if (tag >= format::firstTextColor && tag <= format::lastTextColor)
        return QString::fromLatin1(kTextColors[size_t(tag - format::firstTextColor)].name);
    if (tag >= format::firstMarkerColor && tag <= format::clearMarker)
        return QString::fromLatin1(kMarkerColors[size_t(tag - format::firstMarkerColor)].name);
    return QString();
}

// The ampersand in a menu title marks its Alt key, here Alt+F. Close takes the desktop's key and
// Ctrl+W, while Close Window and Close All have fixed keys with an added modifier, so the three
// have to be kept apart when a key changes. Close Tab has no key of its own. The odd spelling in
// "showFixGrabledSheet" belongs to the command name; correcting it here alone would send a
// different name.
Vx5MenuTable fileMenu()
{
    return {
        "&File",
        file::menu,
        {
            item("New", file::newWindow, "createNewWindow", standard(QKeySequence::New)),
            item("New Tab", file::newTab, "addNewTab", keys({"Ctrl+T"})),
            item("Open...", file::open, "open", standard(QKeySequence::Open)),
            separator(),
            item("Close", file::close, "performClose", standard(QKeySequence::Close, {"Ctrl+W"})),
            item("Close Tab", file::closeTab, "performCloseTab"),
            item("Close Window", file::closeWindow, "performCloseAllTab", keys({"Ctrl+Shift+W"})),
            item("Close All", file::closeAll, "closeAll", keys({"Ctrl+Alt+W"})),
            item("Save", file::save, "saveDocument", standard(QKeySequence::Save)),
            item("Save As...", file::saveAs, "saveDocumentAs",
                 standard(QKeySequence::SaveAs, {"Ctrl+Shift+S"})),
            item("Save To...", file::saveTo, "saveDocumentTo"),
            item("Save All", file::saveAll, "saveAll", keys({"Ctrl+Alt+S"})),
            item("Save Selection...", file::saveSelection, "saveSelection"),
            item("Revert...", file::revert, "revertDocumentToSaved"),
            separator(),
            submenu("Text Encoding", file::textEncoding,
                    {
                        item("Fix Garbled Text...", file::fixGarbledText, "showFixGrabledSheet"),
                        item("Check Encoding Compatibility...", file::checkEncodingCompatibility,
                             "showEncodingCompatibilitySheet"),
                        item("Unsupported Characters...", file::unsupportedCharacters,
                             "showUnsupportedCharSheet"),
                    }),
            item("Compare Documents...", file::compareDocuments, "openComparePanel"),
            separator(),
            item("Page Setup...", file::pageSetup, "runPageLayout"),
            item("Page Layout...", file::pageLayout, "showPageLayout"),
            item("Print...", file::print, "printDocument", standard(QKeySequence::Print)),
            item("Print Selection...", file::printSelection, "printSelection"),
            separator(),
            item("Quit Vellox X", file::quit, "terminate",
                 standard(QKeySequence::Quit, {"Ctrl+Q"})),
        }};
}

// The list ends with a separator on purpose of joining: editMenuAfterFind() begins with one, so
// rows placed between the two parts are set off on both sides. Redo does not ask the desktop but
// has Ctrl+Shift+Z and Ctrl+Y everywhere, in that order. A new key elsewhere in the bar must avoid
// both of them.
Vx5MenuTable editMenu()
{
    return {"&Edit",
            edit::menu,
            {
                item("Undo", edit::undo, "undo", standard(QKeySequence::Undo)),
                item("Redo", edit::redo, "redo", keys({"Ctrl+Shift+Z", "Ctrl+Y"})),
                separator(),
                item("Cut", edit::cut, "cut", standard(QKeySequence::Cut)),
                item("Copy", edit::copy, "copy", standard(QKeySequence::Copy)),
                item("Paste", edit::paste, "paste", standard(QKeySequence::Paste)),
                item("Paste as Plain Text", edit::pasteAsPlainText, "pasteAsPlainText"),
                item("Paste as Rich Text", edit::pasteAsRichText, "pasteAsRichText"),
                item("Paste Style Only", edit::pasteStyleOnly, "pasteStyleOnly"),
                item("Delete", edit::deleteBackward, "deleteBackward"),
                item("Select All", edit::selectAll, "selectAll", standard(QKeySequence::SelectAll)),
                separator(),
                item("Copy as rich text", edit::copyAsPlainOrRichText, "copyAsPlainText"),
                item("Show Character Code", edit::showCharacterCode, "showCodeWithToolTip"),
                item("Insert Page Break", edit::insertPageBreak, "insertPageBreak"),
                item("Balance", edit::balance, "balanceParentheses"),
                item("Previous Selection", edit::previousSelection, "previousSelection"),
                item("Go to Line...", edit::goToLine, "goToLine", keys({"Ctrl+L"})),
                item("Add to Mark List", edit::addToMarkList, "addToMarkList"),
                item("Find and Select...", edit::findAndSelect, "orderFrontFindAndSelectPanel"),
                item("Jump to Selection", edit::jumpToSelection, "centerSelectionInVisibleArea"),
                separator(),
            }};
}

// Returns bare rows and not a table, because they continue the menu that editMenu() opens and so
// have no title or menu tag of their own. Their tags still come from the edit group and must not
// repeat one used in editMenu(), or a search by tag would have two candidates. The on/off settings
// are check() rows, each with its own toggle command.
std::vector<Vx5MenuRow> editMenuAfterFind()
{
    return {
        separator(),
        submenu("Spelling and Grammar", edit::spellingAndGrammar,
                {
                    item("Show Spelling and Grammar...", edit::showSpellingAndGrammar,
                         "showGuessPanel"),
                    item("Check Document Now", edit::checkDocumentNow, "checkSpelling"),
                    separator(),
                    check("Check Spelling While Typing", edit::checkSpellingWhileTyping,
                          "toggleContinuousSpellChecking"),
                    check("Check Grammar With Spelling", edit::checkGrammarWithSpelling,
                          "toggleGrammarChecking"),
                    check("Correct Spelling Automatically", edit::correctSpellingAutomatically,
                          "toggleAutomaticSpellingCorrection"),
                }),
        submenu(
            "Substitutions", edit::substitutions,
            {
                check("Smart Copy/Paste", edit::smartCopyPaste, "toggleSmartInsertDelete"),
                check("Smart Quotes", edit::smartQuotes, "toggleAutomaticQuoteSubstitution"),
                check("Smart Dashes", edit::smartDashes, "toggleAutomaticDashSubstitution"),
                check("Smart Links", edit::smartLinks, "toggleAutomaticLinkDetection"),
                check("Data Detectors", edit::dataDetectors, "toggleAutomaticDataDetection"),
                check("Text Replacement", edit::textReplacement, "toggleAutomaticTextReplacement"),
                separator(),
                check("Space Between Japanese and Latin", edit::spaceBetweenJapaneseAndLatin,
                      "toggleLanguageSeparation"),
            }),
        submenu("Speech", edit::speech,
                {
                    item("Start Speaking", edit::startSpeaking, "startSpeaking"),
                    item("Stop Speaking", edit::stopSpeaking, "stopSpeaking"),
                }),
        separator(),
        check("Auto Indent", edit::autoIndent, "toggleAutoIndent"),
        check("Completion", edit::completion, "toggleCompletionMode"),
        separator(),
        item("Preferences...", edit::preferences, "showPreferencesPanel",
             standard(QKeySequence::Preferences, {"Ctrl+,"})),
    };
}

// Most submenus give each choice its own command, but the eight kinds under Invisible Characters
// all send "toggleShowsInvisible" and are told apart by tag alone. Switches built with item(),
// such as Show Ruler, cannot show a check mark; their titles here are only the starting ones. The
// nested Toolbar menu takes its tags from the toolbar group and not from view, so the group of a
// tag does not tell which top-level menu holds the item.
Vx5MenuTable viewMenu()
{
    return {
        "&View",
        view::menu,
        {
            item("Zoom In", view::zoomIn, "dispScaleUp", standard(QKeySequence::ZoomIn)),
            item("Zoom Out", view::zoomOut, "dispScaleDown", standard(QKeySequence::ZoomOut)),
            separator(),
            item("Show Ruler", view::showRuler, "hideRuler"),
            submenu("Ruler Unit", view::rulerUnit,
                    {
                        check("Points", view::rulerUnitPoints, "rulerToPoint"),
                        check("Centimeters", view::rulerUnitCentimeters, "rulerToCm"),
                        check("Inches", view::rulerUnitInches, "rulerToInch"),
                        check("Characters", view::rulerUnitCharacters, "rulerToChar"),
                    }),
            submenu("Line Numbers", view::lineNumbers,
                    {
                        item("Show Line Numbers", view::showLineNumbers, "toggleNumberVisible"),
                        separator(),
                        check("Hide", view::lineNumbersHidden, "hideLineNumbers"),
                        check("Narrow", view::lineNumbersNarrow, "showNumbersInNarrow"),
                        check("Wide", view::lineNumbersWide, "showNumbersInWide"),
                        separator(),
                        check("Line", view::lineNumberUnitLine, "lineUnitToLine"),
                        check("Paragraph", view::lineNumberUnitParagraph, "lineUnitToPara"),
                    }),
            item("Show ControlCharacters", view::showControlCharacters,
                 "toggleShowsControlCharacters"),
            submenu(
                "Invisible Characters", view::invisibleCharacters,
                {
                    item("Show Them", view::showInvisibles, "toggleInvisibles"),
                    separator(),
                    check("Line Endings", view::invisibleLineEndings, "toggleShowsInvisible"),
                    check("Tabs", view::invisibleTabs, "toggleShowsInvisible"),
                    check("Spaces", view::invisibleSpaces, "toggleShowsInvisible"),
                    check("Full-width Spaces", view::invisibleFullWidthSpaces,
                          "toggleShowsInvisible"),
                    check("No-Break Spaces", view::invisibleNoBreakSpaces, "toggleShowsInvisible"),
                    check("Line Separators", view::invisibleLineSeparators, "toggleShowsInvisible"),
                    check("Form Feeds", view::invisibleFormFeeds, "toggleShowsInvisible"),
                    check("Vertical Tabs", view::invisibleVerticalTabs, "toggleShowsInvisible"),
                }),
            separator(),
            // One toggle, titled after the view; the toolbar's View Mode buttons choose either.
            item("Wrap To Page", view::wrapToPageOrWindow, "WrapToPageOrWindow"),
            separator(),
            submenu("Coloring", view::coloring,
                    {
                        item("Recolor", view::recolor, "doRecoloring"),
                        check("Color While Typing", view::colorWhileTyping, "toggleAutoColoring"),
                        separator(),
                    }),
            submenu(
                "Browse", view::browse,
                {
                    separator(),
                    item("Browse with All Browsers", view::lastBrowseItem, "browseWithAllBrowsers"),
                }),
            separator(),
            item("Show Drawer", view::showDrawer, "showDrawer"),
            item("Document Info", view::documentInfo, "showDocumentInfo"),
            item("Bookmarks", view::bookmarks, "showBookmarks"),
            item("Bookmarks from Find Results", view::bookmarksFromFindResults,
                 "importFromFindResults"),
            item("Properties", view::properties, "showProperties"),
            item("Open File Drawer", view::openFileDrawer, "toggleFileDrawer"),
            item("Full Screen", view::fullScreen, "toggleFullScreen",
                 standard(QKeySequence::FullScreen)),
            separator(),
            submenu(
                "Toolbar", toolbar::menu,
                {
                    item("Show Toolbar", toolbar::showToolbar, "toggleToolbarShown"),
                    item("Customize Toolbar...", toolbar::customizeToolbar, "customizeToolbar"),
                    separator(),
                    item("Go to Toolbar Find Field", toolbar::goToFindField,
                         "selectToolbarFindField"),
                    item("Search", toolbar::search, "searchUsingToolbarTextField"),
                    item("Find History", toolbar::findHistory, "findHistorySelectedFromToolbar"),
                    item("Clear Find History", toolbar::clearFindHistory,
                         "clearFindHistoryFromToolbar"),
                    item("Find Menu", toolbar::findMenu, "findMenuSelectedFromToolbar"),
                    item("Replace", toolbar::replace, "replaceUsingToolbarTextField"),
                    item("Replace History", toolbar::replaceHistory,
                         "replaceHistorySelectedFromToolbar"),
                    item("Clear Replace History", toolbar::clearReplaceHistory,
                         "clearReplaceHistoryFromToolbar"),
                    item("Replace Menu", toolbar::replaceMenu, "replaceMenuSelectedFromToolbar"),
                    item("Regular Expression", toolbar::regularExpression, "toggleRegExpression"),
                    separator(),
                    item("Ruler Button", toolbar::rulerButton, "rulerButtonClicked"),
                    item("Document Width", toolbar::documentWidth,
                         "docWidthMenuSelectedFromToolbar"),
                    item("Line Ending", toolbar::lineEnding, "changeLineEndingFromToolbar"),
                    item("Encoding", toolbar::encoding, "changeEncodingFromToolbar"),
                    item("Character Size", toolbar::characterSize, "changeCharSizeFromToolbar"),
                    item("Character Color", toolbar::characterColor, "changeCharColorFromToolbar"),
                }),
        }};
}

// The mnemonic is the "o", as File already uses Alt+F. The four checkable Document Width modes
// share "changeDocWidthMode" and the three Word Wrapping modes share "changeWordwrappingMode", so
// a new mode needs a distinct tag to be told from the others. Text Tools and HTML are nested here
// with tag groups of their own. Preview in All Browsers sends the same command as Browse with All
// Browsers in the View menu, under a different tag.
Vx5MenuTable formatMenu()
{
    // The colour rows are built ahead of the table because withHead() has to splice them in behind
    // a fixed item and a separator. Taking the count from the array itself keeps the menu in step
    // with the table when its size changes.
    const Rows textColors = colorRows(format::firstTextColor, "setCharColorFromMenu",
                                      kTextColors.data(), int(kTextColors.size()));
    // The first tag, the command and the colour table must belong together. Text colours passed
    // with firstMarkerColor would still compile, but the swatches would then disagree with what
    // menuColorForTag() returns for the same tags.
    const Rows markerColors = colorRows(format::firstMarkerColor, "setMarkerColorFromMenu",
                                        kMarkerColors.data(), int(kMarkerColors.size()));
    return {
        "F&ormat",
        format::menu,
        {
            submenu("Font", format::font,
                    {
                        item("Bigger", format::fontBigger, "fontBigger"),
                        item("Smaller", format::fontSmaller, "fontSmaller"),
                    }),
            submenu("Style", format::style,
                    {
                        item("Underline", format::underline, "underline"),
                        item("Superscript", format::superscript, "superscript"),
                        item("Subscript", format::subscript, "subscript"),
                        item("Unscript", format::unscript, "unscript"),
                        item("Raise Baseline", format::raiseBaseline, "upBaseLineClicked"),
                        item("Lower Baseline", format::lowerBaseline, "downBaseLineClicked"),
                    }),
            submenu(
                "Text Color", format::textColor,
                withHead({item("Show Colors...", format::showColors, "orderFrontForeColorPanel"),
                          separator()},
                         textColors)),
            submenu("Marker", format::marker,
                    withHead({item("Show Marker Colors...", format::showMarkerColors,
                                   "orderFrontBackColorPanel"),
                              separator()},
                             markerColors)),
            item("Colors...", format::colors, "showColoringSheet"),
            separator(),
            submenu(
                "Document Width", format::documentWidth,
                {
                    check("Follows Window Width", format::followsWindowWidth, "changeDocWidthMode"),
                    check("Fixed Width", format::fixedWidth, "changeDocWidthMode"),
                    check("Follows Page Width", format::followsPageWidth, "changeDocWidthMode"),
                    check("No Wrapping", format::noWrapping, "changeDocWidthMode"),
                    separator(),
                    item("Document Width...", format::documentWidthSheet, "showDocWidthSheet"),
                }),
            submenu(
                "Word Wrapping", format::wordWrapping,
                {
                    check("Standard", format::wordWrappingStandard, "changeWordwrappingMode"),
                    check("Japanese Rules", format::wordWrappingJapanese, "changeWordwrappingMode"),
                    check("Any Character", format::wordWrappingAnyCharacter,
                          "changeWordwrappingMode"),
                }),
            item("Tab Width...", format::tabWidth, "showTabWidthSheet"),
            submenu("Line Spacing", format::lineSpacingMenu,
                    {
                        item("Line Spacing...", format::lineSpacing, "changeLineSpacing"),
                        item("Increase", format::increaseLineSpacing, "increaseLineSpace"),
                        item("Decrease", format::decreaseLineSpacing, "decreaseLineSpace"),
                    }),
            item("Wrapped Line Indent...", format::wrappedLineIndent, "changeWrappedLineIndent"),
            item("Link...", format::link, "showLinkSheet"),
            item("List...", format::list, "showListSheet"),
            item("Table...", format::table, "showTableSheet"),
            item("Ruled Paper...", format::ruledPaper, "showRuledPaperSheet"),
            separator(),
            item("Make Plain Text", format::makePlainOrRichText, "MakePlainOrRichText"),
            item("Make Layout Vertical", format::makeLayoutVerticalOrHorizontal,
                 "MakeHoriOrVertText"),
            item("Prevent Editing", format::preventEditing, "toggleEditable"),
            item("Allow Hyphenation", format::allowHyphenation, "toggleHyphenation"),
            separator(),
            item("Shift Left", format::shiftLeft, "shiftLeft", keys({"Ctrl+["})),
            item("Shift Right", format::shiftRight, "shiftRight", keys({"Ctrl+]"})),
            item("Move Up and Scroll", format::moveUpAndScroll, "moveUpAndScroll"),
            item("Move Down and Scroll", format::moveDownAndScroll, "moveDownAndScroll"),
            item("Insert Date", format::insertDate, "stampDate"),
            item("Insert Time", format::insertTime, "stampTime"),
            separator(),
            submenu(
                "Text Tools", texttools::menu,
                {
                    item("Trim Lines", texttools::trimLines, "trimLines"),
                    item("Trim Settings...", texttools::trimSettings, "showTrimSettings"),
                    item("Remove Line Feeds and Tabs", texttools::removeLineFeedsAndTabs,
                         "removeLFandTab"),
                    item("Use Selection as Prefix", texttools::useSelectionAsPrefix,
                         "takePrefixFromSelection"),
                    item("Prefix...", texttools::prefix, "showPrefix"),
                    item("Add Prefix", texttools::addPrefix, "addPrefix"),
                    item("Add Prefix with Wrapping", texttools::addPrefixWithWrapping,
                         "addPrefixWithWrapping"),
                    item("Remove Prefix", texttools::removePrefix, "removePrefix"),
                    separator(),
                    item("Sort...", texttools::sort, "doSort"),
                    item("Reverse Lines", texttools::reverseLines, "reverseLines"),
                    item("Remove Duplicates", texttools::removeDuplicates, "removeDuplicates"),
                    item("Count Duplicate Lines", texttools::countDuplicateLines,
                         "countDuplicateLines"),
                    separator(),
                    item("Tabs to Spaces", texttools::tabsToSpaces, "tabToSpace"),
                    item("Spaces to Tabs", texttools::spacesToTabs, "spaceToTab"),
                    item("Remove Leading Spaces", texttools::removeLeadingSpaces,
                         "removePrecedingSpace"),
                    item("Remove Trailing Spaces", texttools::removeTrailingSpaces,
                         "removeTailingSpace"),
                    item("Full-width Space to Single", texttools::fullWidthSpaceToSingle,
                         "fullwidthSpaceToSingle"),
                    separator(),
                    item("Upper Case", texttools::upperCase, "toUpper"),
                    item("Lower Case", texttools::lowerCase, "toLower"),
                    item("Capitalize", texttools::capitalize, "captalize"),
                    item("Kanji to Hiragana", texttools::kanjiToHiragana, "kanjiToHiragana"),
                    item("Hiragana/Katakana", texttools::hiraganaKatakana,
                         "convertHiraganaKatakana"),
                    item("To Full Width", texttools::toFullWidth, "toFullwidth"),
                    item("To Half Width", texttools::toHalfWidth, "toHalfwidth"),
                    item("Unify Character Width", texttools::unifyCharacterWidth, "unifyCharWidth"),
                    item("Precompose Unicode", texttools::precomposeUnicode, "PrecomposeUnicode"),
                    item("Decompose Unicode", texttools::decomposeUnicode, "DecomposeUnicode"),
                    separator(),
                    item("Previous Smart Index", texttools::previousSmartIndex, "prevSmartIndex"),
                    item("Next Smart Index", texttools::nextSmartIndex, "nextSmartIndex"),
                }),
            submenu(
                "HTML", html::menu,
                {
                    item("Preview in Browser", html::previewInBrowser, "browseHTMLFromMenu"),
                    item("Preview in All Browsers", html::previewInAllBrowsers,
                         "browseWithAllBrowsers"),
                    item("View Source", html::viewSource, "viewHTMLSource"),
                    separator(),
                    item("Validate", html::validate, "validateHTML"),
                    item("Check Links", html::checkLinks, "checkLinks"),
                    item("Validate and Check Links", html::validateAndCheckLinks, "checkBoth"),
                    item("Check Recursively", html::checkRecursively, "recursiveCheck"),
                    separator(),
                    item("Beautify", html::beautify, "beautifyHTML"),
                    item("Beautify Selection", html::beautifySelection, "beautifyHTMLSelection"),
                    item("Minimize", html::minimize, "minimizeHTML"),
                    separator(),
                    item("Select Tag", html::selectTag, "selectTag"),
                    item("Select Tag Pair", html::selectTagPair, "selectPairTag"),
                    item("Select Element", html::selectElement, "selectElement"),
                    item("Edit Selected Tag...", html::editSelectedTag, "editSelectedTag"),
                    item("Element Help", html::elementHelp, "htmlElementHelp"),
                    separator(),
                    item("HTML Colors...", html::htmlColors, "orderFrontHTMLColorPanel"),
                    item("To Entity Reference", html::toEntityReference, "toEntityReference"),
                    item("To Numeric Entity Reference", html::toNumericEntityReference,
                         "toEntityReference2"),
                    separator(),
                    item("New Table...", html::newTable, "makeNewTable"),
                    item("Table from CSV", html::tableFromCsv, "makeTableFromCSV"),
                    item("Ordered List", html::orderedList, "makeOrderedList"),
                    item("Unordered List", html::unorderedList, "makeUnorderedList"),
                    item("Definition List", html::definitionList, "makeDefinitionList"),
                    separator(),
                    item("Open HTML Editor", html::openHtmlEditor, "openVxHTML"),
                }),
        }};
}

// The tab keys are fixed and not asked of the desktop; "PgUp" and "PgDown" are Qt's own names for
// the page keys. Hide TabBar is a toggle without a check mark, so its state can show only in its
// title. The four tiling commands differ by name, not by tag, which means each needs its own
// handler.
Vx5MenuTable windowMenu()
{
    return {
        "&Window",
        window::menu,
        {
            item("Select Previous Tab", window::selectPreviousTab, "selectLeftTabView",
                 keys({"Ctrl+PgUp"})),
            item("Select Next Tab", window::selectNextTab, "selectRightTabView",
                 keys({"Ctrl+PgDown"})),
            item("Move Tab to New Window", window::moveTabToNewWindow, "moveTabToNewWindow"),
            item("Merge All Windows", window::mergeAllWindows, "mergeAllWindows"),
            item("Hide TabBar", window::hideTabBar, "toggleTabBar"),
            separator(),
            item("Tile Two Windows Horizontally", window::tileTwoWindowsHorizontally,
                 "tile2DocHorizontally"),
            item("Tile Two Windows Vertically", window::tileTwoWindowsVertically,
                 "tile2DocVertically"),
            item("Tile All Windows Horizontally", window::tileAllWindowsHorizontally,
                 "tileAllDocHorizontally"),
            item("Tile All Windows Vertically", window::tileAllWindowsVertically,
                 "tileAllDocVertically"),
            item("Bring Next Window to Front", window::bringNextWindowToFront, "nextWindowToFront"),
        }};
}

// Help takes its key from the desktop alone, with no fallback, so it has none where the desktop
// defines no help key. The other two items can be reached only through the menu unless a key is
// assigned elsewhere.
Vx5MenuTable helpMenu()
{
    return {"&Help",
            help::menu,
            {
                item("Vellox X Help", help::velloxXHelp, "showHelp",
                     standard(QKeySequence::HelpContents)),
                item("About Vellox X", help::about, "orderFrontStandardAboutPanel"),
                item("Check for Updates...", help::checkForUpdates, "versionCheckClicked"),
            }};
}

} // namespace Vx5MainMenuItems

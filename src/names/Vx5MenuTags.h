// The tags of the menu items. Validation, command forwarding, key-binding sets and stored
// shortcuts recognise an item by its tag, so the numbers never change; code names them here.
#pragma once

namespace menutag {

namespace file {
// Tags are plain ints that key-binding sets hold as decimal text, so this one would read "100000"
// there. Zero is taken: tagOf returns it for an item without data, and such items are left out
// when shortcuts are read or applied. A new tag must therefore be non-zero and differ from the
// numbers already used here.
inline constexpr int menu = 100000;
inline constexpr int newWindow = 100100;
inline constexpr int newTab = 100150;
inline constexpr int open = 100200;
inline constexpr int close = 100300;
inline constexpr int closeTab = 100305;
inline constexpr int closeWindow = 100310;
inline constexpr int closeAll = 100320;
// Numbers do not follow the order of declaration: save is 110600 while saveAs is 100410. Compare
// with the named constant; a range test from 100000 to 109999 would miss save, revert and the
// printing commands.
inline constexpr int save = 110600;
inline constexpr int saveAs = 100410;
inline constexpr int saveTo = 100415;
inline constexpr int saveAll = 100420;
inline constexpr int saveSelection = 111400;
inline constexpr int revert = 110900;
// The three items that follow are this tag plus 1, 2 and 3.
inline constexpr int textEncoding = 111800;
inline constexpr int fixGarbledText = 111801;
inline constexpr int checkEncodingCompatibility = 111802;
inline constexpr int unsupportedCharacters = 111803;
inline constexpr int compareDocuments = 119990;
inline constexpr int pageSetup = 111600;
inline constexpr int pageLayout = 111610;
inline constexpr int print = 111700;
inline constexpr int printSelection = 111500;
inline constexpr int quit = 100900;

// Open Recent: the separators the generated items follow, and Clear Menu.
inline constexpr int recentLocalAnchor = 100;
// macro::menu, 190, lies between the anchor before this one and this one, so a range test from 100
// to 199 would take it for part of Open Recent.
inline constexpr int recentRemoteAnchor = 200;
inline constexpr int recentClearAnchor = 300;
// One above its anchor, 300. Being non-zero, it can be given a shortcut by a set like other tagged
// items without a submenu.
inline constexpr int recentClear = 301;
} // namespace file

namespace edit {
// An item that carries a submenu is skipped by taggedItems and by titleForMenuTag, so a set that
// binds a keyset to the tag of such an item gives it no shortcut.
inline constexpr int menu = 120000;
inline constexpr int undo = 120100;
inline constexpr int redo = 120200;
inline constexpr int cut = 120300;
inline constexpr int copy = 120400;
inline constexpr int paste = 120500;
inline constexpr int pasteAsPlainText = 121600;
inline constexpr int pasteAsRichText = 121700;
inline constexpr int pasteStyleOnly = 121750;
inline constexpr int deleteBackward = 120600;
inline constexpr int selectAll = 120700;
inline constexpr int copyAsPlainOrRichText = 121800;
inline constexpr int showCharacterCode = 121850;
inline constexpr int insertPageBreak = 121900;
inline constexpr int balance = 121500;
inline constexpr int previousSelection = 121300;
inline constexpr int goToLine = 121400;
inline constexpr int addToMarkList = 122200;
inline constexpr int findAndSelect = 122000;
// Numbered far outside the 120000s of this menu: a range test on the 180000s would count it among
// the text tools, and one on the 120000s would miss it.
inline constexpr int jumpToSelection = 182400;

// The five items below are this tag plus 1 to 5.
inline constexpr int spellingAndGrammar = 121000;
inline constexpr int showSpellingAndGrammar = 121001;
inline constexpr int checkDocumentNow = 121002;
inline constexpr int checkSpellingWhileTyping = 121003;
inline constexpr int checkGrammarWithSpelling = 121004;
inline constexpr int correctSpellingAutomatically = 121005;

inline constexpr int substitutions = 122300;
inline constexpr int smartCopyPaste = 122301;
inline constexpr int smartQuotes = 122302;
inline constexpr int smartLinks = 122303;
inline constexpr int spaceBetweenJapaneseAndLatin = 122304;
inline constexpr int dataDetectors = 122305;
inline constexpr int textReplacement = 122306;
// The run goes from 122306 to 122308. No constant here has 122307, so an item's position cannot be
// worked out by subtracting 122300.
inline constexpr int smartDashes = 122308;

inline constexpr int speech = 122400;
inline constexpr int startSpeaking = 122401;
inline constexpr int stopSpeaking = 122402;

inline constexpr int autoIndent = 121200;
inline constexpr int completion = 122100;
inline constexpr int preferences = 120900;
} // namespace edit

// The Find submenu of the Edit menu.
namespace find {
inline constexpr int findPanel = 170100;
inline constexpr int findNext = 170200;
inline constexpr int findPrevious = 170300;
inline constexpr int findAllInDocument = 170901;
inline constexpr int findAllInSelection = 170902;
// This and replaceAndFind, 171300, fall between toolbar::menu, 171000, and
// toolbar::characterColor, 171730. The toolbar has a replace of its own, 171650, so keep the
// namespace in front of the name.
inline constexpr int replace = 171200;
inline constexpr int replaceAndFind = 171300;
inline constexpr int replaceAllInDocument = 170801;
inline constexpr int replaceAllInSelection = 170802;
} // namespace find

namespace view {
inline constexpr int menu = 130000;
inline constexpr int zoomIn = 130910;
inline constexpr int zoomOut = 130920;
inline constexpr int showRuler = 130200;

inline constexpr int rulerUnit = 130600;
inline constexpr int rulerUnitPoints = 130601; // the units follow in the ruler's unit order
// A unit's index is its tag minus rulerUnitPoints: 130602 - 130601 = 1 here, and 3 for characters.
// Inserting a unit between two others would renumber the later ones, so a new one has to go at the
// end.
inline constexpr int rulerUnitCentimeters = 130602;
inline constexpr int rulerUnitInches = 130603;
inline constexpr int rulerUnitCharacters = 130604;

inline constexpr int lineNumbers = 130300;
inline constexpr int showLineNumbers = 130310;
inline constexpr int lineNumbersHidden = 130301;
inline constexpr int lineNumbersNarrow = 130302;
inline constexpr int lineNumbersWide = 130303;
inline constexpr int lineNumberUnitLine = 130701; // the units follow in the number mode's order
// The index is the tag minus 130701, here 1. Unlike the ruler units, these have no constant for
// the round number below them, 130700.
inline constexpr int lineNumberUnitParagraph = 130702;

inline constexpr int showControlCharacters = 130400;

// Each invisible kind's item; the first four are the low bits of the invisibles mask in order.
inline constexpr int invisibleCharacters = 131000;
// Sits inside the run of invisible kinds without being one; the kinds go on at 131006.
inline constexpr int showInvisibles = 131005;
// For the first four kinds the bit number is the tag minus 131001: spaces, 131003, give 2 and so
// the mask 1 << 2 = 4. The rule ends at 131004, because 131005 is showInvisibles.
inline constexpr int invisibleLineEndings = 131001;
inline constexpr int invisibleTabs = 131002;
inline constexpr int invisibleSpaces = 131003;
inline constexpr int invisibleFullWidthSpaces = 131004;
inline constexpr int invisibleNoBreakSpaces = 131006;
inline constexpr int invisibleLineSeparators = 131007;
inline constexpr int invisibleFormFeeds = 131008;
inline constexpr int invisibleVerticalTabs = 131009;

inline constexpr int wrapToPageOrWindow = 130500;
// Numbered in the 140000s of the Format menu, although its neighbours here are 130500 and 130510,
// so a range test on the 130000s misses it.
inline constexpr int wrapToWindow = 140499;
inline constexpr int wrapToPage = 130510;

inline constexpr int coloring = 131100;
inline constexpr int recolor = 131101;
inline constexpr int colorWhileTyping = 131102;
// The colouring sets, "None" first.
inline constexpr int firstColoringSet = 131103;
// 131103 to 131199 is 97 tags, so 96 sets fit after "None". showDrawer is 131200, which leaves no
// room to extend the range.
inline constexpr int lastColoringSet = 131199;

inline constexpr int browse = 131300;
// The browsers, the default one first; the rest of the range is for those the user adds.
inline constexpr int firstBrowser = 131301;
// 131301 to 131398 allows 98 browsers, the default one included. The next number, 131399, is
// another item, so a loop over the browsers must end with this tag.
inline constexpr int lastBrowser = 131398;
inline constexpr int lastBrowseItem = 131399;

inline constexpr int showDrawer = 131200;
inline constexpr int documentInfo = 131210;
inline constexpr int bookmarks = 131220;
inline constexpr int bookmarksFromFindResults = 131221;
inline constexpr int properties = 131230;
inline constexpr int openFileDrawer = 131250;
inline constexpr int fullScreen = 131800;
} // namespace view

// The Toolbar submenu of the View menu: the toolbar's own controls as commands.
namespace toolbar {
inline constexpr int menu = 171000;
inline constexpr int showToolbar = 171010;
inline constexpr int customizeToolbar = 171020;
inline constexpr int goToFindField = 171600;
inline constexpr int search = 171610;
inline constexpr int findHistory = 171620;
inline constexpr int clearFindHistory = 171630;
inline constexpr int findMenu = 171640;
inline constexpr int replace = 171650;
inline constexpr int replaceHistory = 171660;
inline constexpr int clearReplaceHistory = 171670;
inline constexpr int replaceMenu = 171680;
inline constexpr int regularExpression = 171690;
// This tag and documentWidth, 140490, have numbers from the View and Format blocks.
// format::documentWidth is a different tag, 140450, so the two must not be swapped.
inline constexpr int rulerButton = 130210;
inline constexpr int documentWidth = 140490;
inline constexpr int lineEnding = 171700;
inline constexpr int encoding = 171710;
inline constexpr int characterSize = 171720;
inline constexpr int characterColor = 171730;
} // namespace toolbar

namespace format {
inline constexpr int menu = 140000;
inline constexpr int font = 140100;
inline constexpr int fontBigger = 140110;
inline constexpr int fontSmaller = 140120;

inline constexpr int style = 140200;
inline constexpr int underline = 140201;
inline constexpr int superscript = 140202;
inline constexpr int subscript = 140203;
inline constexpr int unscript = 140204;
inline constexpr int raiseBaseline = 140205;
inline constexpr int lowerBaseline = 140206;

// The colour items run in the order of their colour tables; the last marker item clears.
inline constexpr int textColor = 140210;
inline constexpr int showColors = 140209;
inline constexpr int firstTextColor = 140211;
// Colour n of the table has the tag 140211 + n, counted from 0, so the 16th and last has n = 15
// and 140226.
inline constexpr int lastTextColor = 140226;
inline constexpr int marker = 140230;
inline constexpr int showMarkerColors = 140229;
inline constexpr int firstMarkerColor = 140231;
// 140231 to 140236 leave room for six marker colours; a seventh would collide with this tag.
inline constexpr int clearMarker = 140237;
inline constexpr int colors = 141600;

inline constexpr int documentWidth = 140450;
inline constexpr int followsWindowWidth = 140401;
inline constexpr int fixedWidth = 140402;
inline constexpr int followsPageWidth = 140403;
inline constexpr int noWrapping = 140404;
// Declared last, but numbered just below the run 140401 to 140404.
inline constexpr int documentWidthSheet = 140400;

// The modes follow in the word-wrapping mode's order.
inline constexpr int wordWrapping = 140900;
inline constexpr int wordWrappingStandard = 140901;
inline constexpr int wordWrappingJapanese = 140902;
// The mode is the tag minus wordWrappingStandard, 140901, so this one gives 2. Subtracting
// wordWrapping, 140900, would be off by one.
inline constexpr int wordWrappingAnyCharacter = 140903;

inline constexpr int tabWidth = 140800;
inline constexpr int lineSpacingMenu = 141000;
inline constexpr int lineSpacing = 141100;
inline constexpr int increaseLineSpacing = 141010;
inline constexpr int decreaseLineSpacing = 141020;
inline constexpr int wrappedLineIndent = 141200;
// Numbered in the View block, directly after view::lastBrowseItem, 131399, so the browse range
// cannot grow upwards.
inline constexpr int link = 131400;
inline constexpr int list = 141300;
inline constexpr int table = 141400;
inline constexpr int ruledPaper = 141650;
inline constexpr int makePlainOrRichText = 140500;
inline constexpr int makeLayoutVerticalOrHorizontal = 141500;
inline constexpr int preventEditing = 140600;
inline constexpr int allowHyphenation = 140700;
inline constexpr int shiftLeft = 141700;
inline constexpr int shiftRight = 141800;
inline constexpr int moveUpAndScroll = 141930;
inline constexpr int moveDownAndScroll = 141940;
inline constexpr int insertDate = 141910;
inline constexpr int insertTime = 141920;
} // namespace format

// The Text Tools submenu of the Format menu.
namespace texttools {
inline constexpr int menu = 180000;
inline constexpr int trimLines = 180100;
inline constexpr int trimSettings = 180110;
inline constexpr int removeLineFeedsAndTabs = 180200;
inline constexpr int useSelectionAsPrefix = 182200;
inline constexpr int prefix = 180300;
inline constexpr int addPrefix = 180310;
inline constexpr int addPrefixWithWrapping = 180320;
inline constexpr int removePrefix = 180330;
inline constexpr int sort = 180400;
inline constexpr int reverseLines = 180410;
inline constexpr int removeDuplicates = 180420;
inline constexpr int countDuplicateLines = 180430;
inline constexpr int tabsToSpaces = 180500;
inline constexpr int spacesToTabs = 180510;
inline constexpr int removeLeadingSpaces = 180520;
inline constexpr int removeTrailingSpaces = 180530;
inline constexpr int fullWidthSpaceToSingle = 180540;
inline constexpr int upperCase = 180600;
inline constexpr int lowerCase = 180610;
inline constexpr int capitalize = 180620;
inline constexpr int kanjiToHiragana = 180630;
inline constexpr int hiraganaKatakana = 180640;
inline constexpr int toFullWidth = 180650;
inline constexpr int toHalfWidth = 180660;
inline constexpr int unifyCharacterWidth = 180670;
inline constexpr int precomposeUnicode = 180680;
inline constexpr int decomposeUnicode = 180690;
inline constexpr int previousSmartIndex = 180700;
inline constexpr int nextSmartIndex = 180710;
} // namespace texttools

// The HTML submenu of the Format menu.
namespace html {
// No other namespace here has a number from 200000 to 200700, so a new HTML command can take a
// free one in between without entering another menu's block.
inline constexpr int menu = 200000;
inline constexpr int previewInBrowser = 200100;
inline constexpr int previewInAllBrowsers = 200110;
inline constexpr int viewSource = 200120;
inline constexpr int validate = 200200;
inline constexpr int checkLinks = 200210;
inline constexpr int validateAndCheckLinks = 200220;
inline constexpr int checkRecursively = 200230;
inline constexpr int beautify = 200300;
inline constexpr int beautifySelection = 200310;
inline constexpr int minimize = 200320;
inline constexpr int selectTag = 200400;
inline constexpr int selectTagPair = 200410;
inline constexpr int selectElement = 200420;
inline constexpr int editSelectedTag = 200430;
inline constexpr int elementHelp = 200440;
inline constexpr int htmlColors = 200500;
inline constexpr int toEntityReference = 200510;
inline constexpr int toNumericEntityReference = 200520;
inline constexpr int newTable = 200600;
inline constexpr int tableFromCsv = 200610;
inline constexpr int orderedList = 200620;
inline constexpr int unorderedList = 200630;
inline constexpr int definitionList = 200640;
inline constexpr int openHtmlEditor = 200700;
} // namespace html

namespace window {
inline constexpr int menu = 150000;
inline constexpr int selectPreviousTab = 150100;
inline constexpr int selectNextTab = 150200;
inline constexpr int moveTabToNewWindow = 150250;
inline constexpr int mergeAllWindows = 150260;
inline constexpr int hideTabBar = 150270;
inline constexpr int tileTwoWindowsHorizontally = 150300;
inline constexpr int tileTwoWindowsVertically = 150400;
inline constexpr int tileAllWindowsHorizontally = 150500;
inline constexpr int tileAllWindowsVertically = 150600;
inline constexpr int bringNextWindowToFront = 150700;
// The separator the open windows' items follow.
inline constexpr int windowItemsAnchor = 159900;
} // namespace window

namespace help {
inline constexpr int menu = 160000;
inline constexpr int velloxXHelp = 160100;
inline constexpr int about = 160200;
inline constexpr int aboutPlugins = 160210;
inline constexpr int checkForUpdates = 160300;
} // namespace help

namespace macro {
// Three digits, not six like the tags of the other menus; it is not 190000.
inline constexpr int menu = 190;
// Every script entry of the Macro menu and of the text views' context menus.
inline constexpr int scriptItem = 3141125;
// Script entries share the tag before this one, so that tag tells that an item is a script but not
// which. titleForMenuTag would return the title of the first, and a keyset bound to the tag would
// go to each such item in the bar. This command needs a number of its own to be told apart from
// them.
inline constexpr int showScriptWindow = 3141126;
} // namespace macro

} // namespace menutag

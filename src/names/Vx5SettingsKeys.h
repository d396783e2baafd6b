// The keys of the editor's settings. Stored preferences rely on the exact strings, so they never
// change; code names them here.
#pragma once

namespace settingskey {

// Editing
inline constexpr char continuousSpellChecking[] = "Vx5ContinuousSpellChecking";
// Prefixes vary between Vx5, Vx6 and Vx7, some with an underscore after them as here. A key
// therefore cannot be built from the constant's name; the whole string has to be copied as it
// stands.
inline constexpr char grammarChecking[] = "Vx6_GrammarChecking";
inline constexpr char smartTextEditing[] = "Vx5SmartTextEditing";
// The stored text says "Smark", here and in the next key, while smartTextEditing and smartDashes
// say "Smart". The spelling is part of the key: "Smart" would name another entry and leave a saved
// choice unread.
inline constexpr char smartLinkEditing[] = "Vx6_SmarkLinkEditing";
inline constexpr char smartQuotesEditing[] = "Vx6_SmarkQuotesEditing";
inline constexpr char autoSpellingCorrection[] = "Vx6AutoSpellingCorrection";
inline constexpr char autoDataDetection[] = "Vx6AutoDataDetection";
inline constexpr char autoTextReplacement[] = "Vx6AutoTextReplacement";
inline constexpr char smartDashes[] = "Vx6SmartDashes";
// Shorter than the constant: the stored name is just "Undo" after the prefix. Looking for the
// constant's name in stored preferences finds nothing, so search for the string.
inline constexpr char undoEnabled[] = "Vx5Undo";
inline constexpr char dontClearUndoWhenSaving[] = "Vx5DontClearUndoWhenSaving";
// "Rich" and "Plain" end these two keys, whereas the font keys have them right after Vx5.
// richPrefix and plainPrefix therefore cannot form them: "Vx5Rich" + "SmoothText" is not this key.
inline constexpr char smoothRichText[] = "Vx5SmoothTextRich";
inline constexpr char smoothPlainText[] = "Vx5SmoothTextPlain";
inline constexpr char verticalScrollUnit[] = "Vx5VerticalScrollUnit";
inline constexpr char cursorShape[] = "Vx5CursorShape";
inline constexpr char showDefaultContextMenu[] = "Vx5ShowDefaultContextMenu";
inline constexpr char marginForDocumentEnd[] = "Vx5_MarginForDocumentEnd";
inline constexpr char separateJpAndEngWithSpace[] = "Vx6SeparateJpAndEngWithSpace";
inline constexpr char swapYenAndBackSlash[] = "Vx5SwapYenAndBackSlash";
inline constexpr char boxPasteType[] = "Vx5BoxPasteType";
// The one string here without a Vx prefix: it is the name of an AppKit default for dragging text.
// Code that gathers the editor's settings by prefix would pass it over.
inline constexpr char dragAndDropTextDelay[] = "NSDragAndDropTextDelay";
inline constexpr char insertResizedImage[] = "Vx6InsertResizedImage";

// New documents and their views
inline constexpr char plainText[] = "Vx5PlainText";
inline constexpr char windowType[] = "Vx5WindowType";
// The stored name carries both directions, "Hori" and "Vert", while the constant speaks of
// vertical alone. The string does not tell which value means vertical, so look at the code that
// reads the setting before writing one.
inline constexpr char verticalLayout[] = "Vx7_HoriOrVert";
inline constexpr char showToolBar[] = "Vx5ShowToolBar";
inline constexpr char showRuler[] = "Vx5ShowRuler";
inline constexpr char showLineNumber[] = "Vx5ShowLineNumber";
inline constexpr char drawsNumberBackground[] = "Vx6DrawsNumberBackground";
inline constexpr char lineNumberWidth[] = "Vx5LineNumberWidth";
inline constexpr char lineNumberUnit[] = "Vx5LineNumberUnit";
// "Vx5DocWidth", the key after this one, is also the beginning of this key. Match keys by their
// full text, since a prefix test for the width accepts the type as well.
inline constexpr char docWidthType[] = "Vx5DocWidthType";
inline constexpr char docWidth[] = "Vx5DocWidth";
// Stored with a small w in the middle, "Wordwrapping"; a lookup that minds case misses the entry
// under "WordWrapping".
inline constexpr char wordWrappingMode[] = "Vx5WordwrappingMode";
inline constexpr char scaleOfView[] = "Vx5ScaleOfView";
inline constexpr char autoIndent[] = "Vx5AutoIndent";
// Flag and value are separate entries, so storing one leaves the other as it was. Code that
// changes the wrapped indent has to consider both.
inline constexpr char wrappedIndentFlag[] = "Vx5WrappedIndentFlag";
inline constexpr char wrappedIndentValue[] = "Vx5WrappedIndentValue";
inline constexpr char tabWidth[] = "Vx5TabWidth";
inline constexpr char insertSpacesForTab[] = "Vx5_InsertSpacesForTab";
// The stored name ends in "Space", not in "Spacing" like the constant.
inline constexpr char lineSpacing[] = "Vx5LineSpace";
// This key and the three after it can also be put together from a prefix and a suffix: richPrefix
// "Vx5Rich" + "FontName" gives "Vx5RichFontName". The literals here and the two prefixes must
// agree, or the two ways of naming a font setting reach different entries.
inline constexpr char richFontName[] = "Vx5RichFontName";
inline constexpr char richFontSize[] = "Vx5RichFontSize";
inline constexpr char plainFontName[] = "Vx5PlainFontName";
inline constexpr char plainFontSize[] = "Vx5PlainFontSize";
inline constexpr char windowWidth[] = "Vx5WindowWidth";
inline constexpr char windowHeight[] = "Vx5WindowHeight";
inline constexpr char foregroundColor[] = "Vx5ForegroundColor";
inline constexpr char backgroundColor[] = "Vx5BackgroundColor";
inline constexpr char lineNumberColor[] = "Vx5LineNumberColor";
inline constexpr char invisiblesColor[] = "Vx5InvisiblesColor";
inline constexpr char insertPointColor[] = "Vx5InsertPointColor";
inline constexpr char textSelectionColor[] = "Vx5TextSelectionColor";
inline constexpr char markedTextColor[] = "Vx5MarkedTextColor";
inline constexpr char kanjiConversionColor[] = "Vx5KanjiConversionColor";
// The stored name says "ControlCode" where the constant says control characters. showInvisibles
// below is an entry of its own.
inline constexpr char showControlCharacters[] = "Vx5ShowControlCode";
inline constexpr char showInvisibles[] = "Vx5ShowInvisibles";
inline constexpr char headerString[] = "Vx5HeaderString";
inline constexpr char footerString[] = "Vx5FooterString";
inline constexpr char ruledPaper[] = "Vx6RuledPaper";
inline constexpr char newDocumentNameType[] = "Vx5NewDocumentNameType";
// The three keys of this group do not share a prefix: this one has Vx5, the force flag and the
// limit have Vx6. Copying the prefix from one to another gives a key that nothing was stored
// under.
inline constexpr char nonContiguousLayout[] = "Vx5NonContiguousLayout";
inline constexpr char forceNonContiguousLayout[] = "Vx6ForceNonContiguousLayout";
inline constexpr char contiguousLayoutLimit[] = "Vx6ContiguousLayoutLimit";
inline constexpr char propertyAuthor[] = "Vx5PropertyAuthor";
inline constexpr char propertyCompany[] = "Vx5PropertyCompany";
inline constexpr char propertyCopyright[] = "Vx5PropertyCopyright";
inline constexpr char propertyTitle[] = "Vx5PropertyTitle";
inline constexpr char propertySubject[] = "Vx5PropertySubject";
inline constexpr char propertyKeywords[] = "Vx5PropertyKeywords";
inline constexpr char propertyComment[] = "Vx5PropertyComment";

// The ruler
inline constexpr char rulerBaseChar[] = "Vx5RulerBaseChar";
// The ruler's base font has its own name and size keys, apart from those of rich and plain text,
// and no prefix constant is declared for it. Code that composes font keys from richPrefix or
// plainPrefix does not reach it.
inline constexpr char rulerBaseFontName[] = "Vx5RulerBaseFontName";
inline constexpr char rulerBaseFontSize[] = "Vx5RulerBaseFontSize";

// Opening files, encodings and line endings
inline constexpr char sniffEncoding[] = "Vx5SniffEncoding";
inline constexpr char alertNonDefaultEncoding[] = "Vx5AlertNonDefaultEncoding";
inline constexpr char defaultEncodingValue[] = "Vx5DefaultEncodingValue";
inline constexpr char defaultLineEndings[] = "Vx5DefaultLineEndings";
inline constexpr char enabledEncodings[] = "Vx5EnabledEncodings";
inline constexpr char enabledSniffers[] = "Vx5EnabledSniffers";
inline constexpr char ignoreRichTextCommands[] = "Vx5IgnoreRichTextCmd";
// "Vellox4" is shortened to "Vx4" inside the key, so the string holds two such marks: the Vx5 in
// front is the usual prefix, the Vx4 belongs to the name.
inline constexpr char openVellox4AsPlainText[] = "Vx5OpenVx4AsPlainText";
inline constexpr char openSimpleTextAsPlainText[] = "Vx5OpenSimpleTextAsPlainText";
inline constexpr char openHtmlAsRichText[] = "Vx5OpenHTMLAsRichText";
inline constexpr char convertYenToBackSlash[] = "Vx5ConvertYenToBackSlash";
inline constexpr char convertOverlineToTilde[] = "Vx5ConvertOverlineToTilde";
// Two things set this key apart from the two conversions above it: the underscore after Vx5 and
// the ending "Tidle". Both are part of the stored name, and "Vx5ConvertFullWidthTilde" would be an
// unrelated entry.
inline constexpr char convertFullWidthTilde[] = "Vx5_ConvertFullWidthTidle";
inline constexpr char workaroundArabicBug[] = "Vx5WorkaroundArabicBug";
inline constexpr char foregroundLayoutToIndex[] = "Vx5ForegroundLayoutToIndex";
inline constexpr char openPanelFollowsMainWindow[] = "Vx5OpenPanelFollowsMainWindow";
inline constexpr char showHiddenFiles[] = "Vx5ShowHiddenFiles";
inline constexpr char lastSavePanelFolder[] = "Vx5LastSavePanelFolder";
inline constexpr char alertPlainText[] = "Vx5AlertPlainText";

// Saving and autosave
inline constexpr char deleteBackupFile[] = "Vx5DeleteBackupFile";
inline constexpr char saveAsWritable[] = "Vx5SaveAsWritable";
// The constant's words "creator code" do not occur in the stored name, which ends in
// "VLQ5Creator". Use the string when tracing this preference.
inline constexpr char saveWithCreatorCode[] = "Vx5SaveAsVLQ5Creator";
inline constexpr char overwriteReadOnly[] = "Vx5OverwriteReadOnly";
inline constexpr char appendTxtExtension[] = "Vx5AppendTxtExtension";
inline constexpr char useOriginalExtension[] = "Vx5UseOriginalExtension";
inline constexpr char attachResourceFork[] = "Vx5AttachResourceFork";
inline constexpr char attachOtherAttributes[] = "Vx5AttachOtherAttributes";
inline constexpr char saveWindowAttributes[] = "Vx5SaveWindowAttributes";
inline constexpr char enableAlwaysSaving[] = "Vx5EnableAlwaysSaving";
inline constexpr char saveUtf8WithBom[] = "Vx5SaveUTF8WithBOM";
// One key whose text names both byte orders, LE and BE, beside a separate key for UTF-8. It holds
// a single value, so a choice made per byte order would need a further key.
inline constexpr char saveUtf16WithBom[] = "Vx5SaveUTF16LEBEWithBOM";
inline constexpr char saveTiffCompressed[] = "Vx6SaveTiffWithCompressed";
inline constexpr char saveWhenDocDeselected[] = "Vx6SaveWhenDocDeselected";
// Mode and interval are two entries, and saveWhenDocDeselected above is a third, with a Vx6
// prefix. Storing one of them does not change the others.
inline constexpr char autoSaveMode[] = "Vx5AutoSaveMode";
inline constexpr char autoSaveInterval[] = "Vx5AutoSaveInterval";
inline constexpr char saveHtmlDocumentType[] = "Vx5SaveHTMLDocumentType";
inline constexpr char saveHtmlEncoding[] = "Vx5SaveHTMLEncoding";
inline constexpr char saveHtmlStylingType[] = "Vx5SaveHTMLStylingType";
inline constexpr char saveHtmlSpacingType[] = "Vx5SaveHTMLSpacingType";
inline constexpr char defaultHtmlFileName[] = "Vx5DefaultHTMLFileName";
// This key and the three after it hold "Inconmpatible", with an extra n. Saved preferences rely on
// that spelling: writing "Incompatible" would make each of the four lose its stored value and go
// back to the factory one.
inline constexpr char incompatibleEncodingColor[] = "Vx5InconmpatibleEncodingColor";
inline constexpr char markIncompatibleEncoding[] = "Vx5MarkInconmpatibleEncoding";
inline constexpr char colorIncompatibleEncoding[] = "Vx5ColorInconmpatibleEncoding";
inline constexpr char replaceIncompatibleEncoding[] = "Vx5ReplaceInconmpatibleEncoding";

// Printing
inline constexpr char printColorMode[] = "Vx5PrintColorMode";
inline constexpr char printNumberMode[] = "Vx5PrintNumberMode";
inline constexpr char printInvisibles[] = "Vx5PrintInvisibles";
inline constexpr char printHeader[] = "Vx5PrintHeader";
inline constexpr char printFooter[] = "Vx5PrintFooter";
inline constexpr char printSyntaxColoring[] = "Vx5PrintSyntaxColoring";
inline constexpr char printAutoScaleLimit[] = "Vx5PrintAutoScaleLimit";
// Differs from the other printing keys by the underscore after Vx5, and from its constant by
// "Wrap" without an s.
inline constexpr char printWrapsLines[] = "Vx5_PrintWrapLines";
// Stored as "Marin", while the left, top and bottom keys say "Margin". Code that built the four
// names from a side and "Margin" would get three right and miss this one.
inline constexpr char rightMargin[] = "Vx5RightMarin";
inline constexpr char leftMargin[] = "Vx5LeftMargin";
inline constexpr char topMargin[] = "Vx5TopMargin";
inline constexpr char bottomMargin[] = "Vx5BottomMargin";

// Find and replace
inline constexpr char findOptions[] = "Vx5FindOptions";
// Find and Find and Select have separate keys for their options, and again for their histories and
// patterns further down. Storing under one name therefore does not overwrite the other's entry.
inline constexpr char findAndSelectOptions[] = "Vx5FindAndSelectOptions";
inline constexpr char findConditions[] = "Vx5FindConditions";
inline constexpr char regExpOptions[] = "Vx5RegExpOptions";
inline constexpr char regExpSyntax[] = "Vx5RegExpSyntax";
inline constexpr char regExpEscapeChar[] = "Vx5RegExpEscapeChar";
// The limit has a factory value, but findHistory, the list its name goes with, has none. Code
// reading the limit can count on a default, while code reading the list must cope with a missing
// entry.
inline constexpr char recentFindMax[] = "Vx5RecentFindMax";
inline constexpr char recentReplaceMax[] = "Vx5RecentReplaceMax";
inline constexpr char dontShareFindString[] = "Vx5DontShareFindString";
inline constexpr char replaceAllWithoutOpen[] = "Vx5ReplaceAllWithoutOpen";
inline constexpr char replaceSaveBackup[] = "Vx5ReplaceSaveBackup";
inline constexpr char suppressSniffAlerts[] = "Vx5SuppressSniffAlerts";
inline constexpr char setCursorFindNothing[] = "Vx5SetCursorFindNothing";
inline constexpr char findResultFontName[] = "Vx5FindResultFontName";
inline constexpr char findResultFontSize[] = "Vx5FindResultFontSize";
inline constexpr char findResultSaveType[] = "Vx5FindResultSaveType";
inline constexpr char multiReplaceFolder[] = "Vx5MultiReplaceFolder";
inline constexpr char searchCurrentDocuments[] = "Vx5_SearchCurrentDocuments";
inline constexpr char toolbarFindMode[] = "Vx5ToolbarFindMode";
inline constexpr char wrapAroundSound[] = "Vx6WrapAroundSound";
inline constexpr char directToolbarFind[] = "Vx6DirectToolbarFind";
inline constexpr char excludeHugeFiles[] = "Vx6ExcludeHugeFiles";
// The words are turned round in storage, "SizeOfHugeFile", so this key does not sort or search
// next to excludeHugeFiles.
inline constexpr char hugeFileSize[] = "Vx6SizeOfHugeFile";

// Text tools and line breaking
inline constexpr char trimmingWidth[] = "Vx5TrimmigWidth";
// Width and unit are stored with "Trimmig", the next three with "Trimm", and the word-wrap key
// ends in "warp". The longest beginning the five share is "Vx5Trimm", so take each string
// literally instead of composing it.
inline constexpr char trimmingUnit[] = "Vx5TrimmigUnit";
inline constexpr char trimmingWordWrap[] = "Vx5TrimmWordwarp";
inline constexpr char trimmingRemovesLineFeeds[] = "Vx5TrimmRemoveLF";
inline constexpr char trimmingAutoIndent[] = "Vx5TrimmAutoIndent";
inline constexpr char addPrefix[] = "Vx5AddPrefix";
inline constexpr char prefixAfterIndent[] = "Vx5PrefixAfterIndent";
inline constexpr char prefixString[] = "Vx5PrefixString";
inline constexpr char prefixDefault[] = "Vx5PrefixDefault";
inline constexpr char sortPosition[] = "Vx5SortPosition";
inline constexpr char sortUnit[] = "Vx5SortUnit";
inline constexpr char sortDelimiter[] = "Vx5SortDelimiter";
inline constexpr char sortOptions[] = "Vx5SortOptions";
// "HanToZen" in the stored text is half to full width, and "ZenToHan" the way back. Each direction
// has one entry for its flags and one for the default flags, four keys in all. Swapping Han and
// Zen exchanges the directions, and the compiler cannot notice it because the constants are all
// plain strings.
inline constexpr char halfToFullWidthFlags[] = "Vx5HanToZenConvFlag";
inline constexpr char halfToFullWidthDefaultFlags[] = "Vx5HanToZenDefaultsFlag";
inline constexpr char fullToHalfWidthFlags[] = "Vx5ZenToHanConvFlag";
inline constexpr char fullToHalfWidthDefaultFlags[] = "Vx5ZenToHanDefaultsFlag";
inline constexpr char dateStampType[] = "Vx5DateStampType";
inline constexpr char timeStampType[] = "Vx5TimeStampType";
// Kinsoku is the Japanese term for the rules on characters that may not begin or end a line. This
// key and the three after it shorten "Characters" to "Chars" in storage.
inline constexpr char topKinsokuCharacters[] = "Vx5TopKinsokuChars";
inline constexpr char endKinsokuCharacters[] = "Vx5EndKinsokuChars";
inline constexpr char burasagariCharacters[] = "Vx5BurasagariChars";
inline constexpr char bunriKinshiCharacters[] = "Vx5BunriKinshiChars";
// Shares the beginning "Vx5EndKinsoku" with the key of endKinsokuCharacters but is an entry of its
// own, so a prefix test cannot tell the two apart.
inline constexpr char endKinsokuOption[] = "Vx5EndKinsokuOption";

// Completion and the automatic index
inline constexpr char autoCompletion[] = "Vx6AutoCompletion";
inline constexpr char completionStartLen[] = "Vx6CompletionStartLen";
inline constexpr char completionIgnoreCase[] = "Vx6CompletionIgnoreCase";
inline constexpr char completionCapitalize[] = "Vx6CompletionCapitalize";
inline constexpr char completionByWord[] = "Vx6CompletionByWord";
// "Completion" comes last here, as in autoCompletion. A search for keys that start with
// "Vx6Completion" finds five and misses this one, autoCompletion and commonCompletionDict.
inline constexpr char inlineCompletion[] = "Vx6InlineCompletion";
inline constexpr char completionDelay[] = "Vx6CompletionDelay";
inline constexpr char commonCompletionDict[] = "Vx6CommonCompletionDict";
inline constexpr char generalAutoIndexArray[] = "Vx6GeneralAutoIndexArray";

// The application, windows, tabs and drawers
inline constexpr char startUpMode[] = "Vx5StartUpMode";
inline constexpr char recentLimits[] = "Vx5RecentLimits";
inline constexpr char remoteLimits[] = "Vx5RemoteLimits";
inline constexpr char onlineUpdateCheck[] = "Vx5OnlineUpdateCheck";
inline constexpr char lastUpdateCheck[] = "Vx5LastUpdateCheck";
// The stored name ends in "Rever", without the t of the constant; the shorter form is the key.
inline constexpr char openSimpleRevert[] = "Vx5OpenSimpleRever";
inline constexpr char showPathNameInTitle[] = "Vx5ShowPathNameInTitle";
// Two details differ from what the constant suggests: the underscore after Vx5 and the singular
// "Shortcut".
inline constexpr char useShortcutsForWindowMenus[] = "Vx5_UseShortcutForWindowMenus";
inline constexpr char fontCollectionType[] = "Vx5FontCollectionType";
inline constexpr char alwaysShowTabBar[] = "Vx6AlwaysShowTabBar";
inline constexpr char alwaysOpenWithTab[] = "Vx6AlwaysOpenWithTab";
inline constexpr char openMultiFilesWithTab[] = "Vx6OpenMultiFilesWithTab";
inline constexpr char lastFileDrawerPath[] = "Vx6LastFileDrawerPath";
// "FD" takes the place of "FileDrawer" in this key, in the hidden-files and history keys, and in
// the two extension lists further down. lastFileDrawerPath and showFileDrawerAtRight spell it out,
// so a search for either form finds just part of the drawer's settings.
inline constexpr char fileDrawerSortType[] = "Vx6FDSortType";
inline constexpr char fileDrawerShowsHiddenFiles[] = "Vx6FDShowHiddenFiles";
inline constexpr char openWithTabFromDrawer[] = "Vx6OpenWithTabFromDrawer";
// This is the key of fileDrawerHistory, "Vx6FDHistoryArray", with "Max" added. A prefix test for
// the list would therefore also accept the limit.
inline constexpr char fileDrawerHistoryMax[] = "Vx6FDHistoryArrayMax";
inline constexpr char showFileDrawerAtRight[] = "Vx6ShowFileDrawerAtRight";
// This and verticalLayout are the two keys that begin with "Vx7_".
inline constexpr char energySave[] = "Vx7_EnergySave";

// HTML preview
inline constexpr char htmlBrowsers[] = "Vx5HTMLBrowsersArray";
// The current browser is stored apart from the list in htmlBrowsers, and its key has an underscore
// after Vx5 that the other HTML preview keys lack.
inline constexpr char currentBrowser[] = "Vx5_CurrentBrowser";
inline constexpr char useTempFileForBrowsing[] = "Vx5UseTempFileForBrowsing";
inline constexpr char backgroundBrowsing[] = "Vx5BackgroundBrowsing";

// Kept by the editor itself, with no factory value.
// Find and replace histories and lists
inline constexpr char findHistory[] = "Vx5FindHistory";
// The keys of this part have no factory default to fall back on. Until something has been stored,
// a lookup finds no entry, so the code that reads one needs its own answer for that case, such as
// an empty list.
inline constexpr char findPatterns[] = "Vx5FindPatterns";
inline constexpr char replaceHistory[] = "Vx5ReplaceHistory";
inline constexpr char replacePatterns[] = "Vx5ReplacePatterns";
inline constexpr char multiReplaceHistory[] = "Vx5MultiReplaceHistory";
inline constexpr char findAndSelectHistory[] = "Vx5FindAndSelectHistory";
inline constexpr char findAndSelectPatterns[] = "Vx5FindAndSelectPatterns";
inline constexpr char multiFileSearchTargets[] = "Vx5MultiFileSearchTargets";
inline constexpr char multiFileTargetExtensions[] = "Vx5MultiFileTargetExtensions";
inline constexpr char multiFileExcludeExtensions[] = "Vx5MultiFileExcludeExtensions";
inline constexpr char multiFileSearchFileSet[] = "Vx5MultiFileSearchFileSet";
inline constexpr char multiReplacePairs[] = "Vx5MultiReplacePairs";

// Documents and windows
inline constexpr char rulerUnit[] = "Vx5RulerUnit";
inline constexpr char recentLocalUrls[] = "Vx5RecentLocalURLs";
inline constexpr char recentRemoteUrls[] = "Vx5RecentRemoteURLs";
// Stored as "Untitle", without the d, and so is the number below. Date and number are two entries,
// so code that updates one has to store the other itself if both are to change.
inline constexpr char untitledTodayDate[] = "Vx6UntitleTodayDate";
inline constexpr char untitledTodayNumber[] = "Vx6UntitleTodayNum";
inline constexpr char fileDrawerHistory[] = "Vx6FDHistoryArray";
inline constexpr char fileDrawerTargetExtensions[] = "Vx6FDTargetExtensions";
inline constexpr char fileDrawerExcludeExtensions[] = "Vx6FDExcludeExtensions";
inline constexpr char textReplacementItems[] = "Vx6TextReplacementItems";

// Key bindings
inline constexpr char currentKeyBindingName[] = "Vx5CurrentKeyBindingName";
inline constexpr char customKeyBindings[] = "Vx5CustomKeyBindings";

// Prefixes of the font keys of plain and rich text ("FontName", "FontSize" follow).
inline constexpr char plainPrefix[] = "Vx5Plain";
// A prefix is no setting by itself, so neither of the two is listed in the arrays below.
// "Vx5Plain" also begins the key of plainText, "Vx5PlainText", so picking out keys that start with
// it does not give the font keys alone.
inline constexpr char richPrefix[] = "Vx5Rich";

// Every key the factory defaults give a value, and every key the editor keeps without one.
inline constexpr const char *withFactoryValue[] = {
    continuousSpellChecking,
    grammarChecking,
    smartTextEditing,
    smartLinkEditing,
    smartQuotesEditing,
    autoSpellingCorrection,
    autoDataDetection,
    autoTextReplacement,
    smartDashes,
    undoEnabled,
    dontClearUndoWhenSaving,
    smoothRichText,
    smoothPlainText,
    verticalScrollUnit,
    cursorShape,
    showDefaultContextMenu,
    marginForDocumentEnd,
    separateJpAndEngWithSpace,
    swapYenAndBackSlash,
    boxPasteType,
    dragAndDropTextDelay,
    insertResizedImage,
    plainText,
    windowType,
    verticalLayout,
    showToolBar,
    showRuler,
    showLineNumber,
    drawsNumberBackground,
    lineNumberWidth,
    lineNumberUnit,
    docWidthType,
    docWidth,
    wordWrappingMode,
    scaleOfView,
    autoIndent,
    wrappedIndentFlag,
    wrappedIndentValue,
    tabWidth,
    insertSpacesForTab,
    lineSpacing,
    richFontName,
    richFontSize,
    plainFontName,
    plainFontSize,
    windowWidth,
    windowHeight,
    foregroundColor,
    backgroundColor,
    lineNumberColor,
    invisiblesColor,
    insertPointColor,
    textSelectionColor,
    markedTextColor,
    kanjiConversionColor,
    showControlCharacters,
    showInvisibles,
    headerString,
    footerString,
    ruledPaper,
    newDocumentNameType,
    nonContiguousLayout,
    forceNonContiguousLayout,
    contiguousLayoutLimit,
    propertyAuthor,
    propertyCompany,
    propertyCopyright,
    propertyTitle,
    propertySubject,
    propertyKeywords,
    propertyComment,
    rulerBaseChar,
    rulerBaseFontName,
    rulerBaseFontSize,
    sniffEncoding,
    alertNonDefaultEncoding,
    defaultEncodingValue,
    defaultLineEndings,
    enabledEncodings,
    enabledSniffers,
    ignoreRichTextCommands,
    openVellox4AsPlainText,
    openSimpleTextAsPlainText,
    openHtmlAsRichText,
    convertYenToBackSlash,
    convertOverlineToTilde,
    convertFullWidthTilde,
    workaroundArabicBug,
    foregroundLayoutToIndex,
    openPanelFollowsMainWindow,
    showHiddenFiles,
    lastSavePanelFolder,
    alertPlainText,
    deleteBackupFile,
    saveAsWritable,
    saveWithCreatorCode,
    overwriteReadOnly,
    appendTxtExtension,
    useOriginalExtension,
    attachResourceFork,
    attachOtherAttributes,
    saveWindowAttributes,
    enableAlwaysSaving,
    saveUtf8WithBom,
    saveUtf16WithBom,
    saveTiffCompressed,
    saveWhenDocDeselected,
    autoSaveMode,
    autoSaveInterval,
    saveHtmlDocumentType,
    saveHtmlEncoding,
    saveHtmlStylingType,
    saveHtmlSpacingType,
    defaultHtmlFileName,
    incompatibleEncodingColor,
    markIncompatibleEncoding,
    colorIncompatibleEncoding,
    replaceIncompatibleEncoding,
    printColorMode,
    printNumberMode,
    printInvisibles,
    printHeader,
    printFooter,
    printSyntaxColoring,
    printAutoScaleLimit,
    printWrapsLines,
    rightMargin,
    leftMargin,
    topMargin,
    bottomMargin,
    findOptions,
    findAndSelectOptions,
    findConditions,
    regExpOptions,
    regExpSyntax,
    regExpEscapeChar,
    recentFindMax,
    recentReplaceMax,
    dontShareFindString,
    replaceAllWithoutOpen,
    replaceSaveBackup,
    suppressSniffAlerts,
    setCursorFindNothing,
    findResultFontName,
    findResultFontSize,
    findResultSaveType,
    multiReplaceFolder,
    searchCurrentDocuments,
    toolbarFindMode,
    wrapAroundSound,
    directToolbarFind,
    excludeHugeFiles,
    hugeFileSize,
    trimmingWidth,
    trimmingUnit,
    trimmingWordWrap,
    trimmingRemovesLineFeeds,
    trimmingAutoIndent,
    addPrefix,
    prefixAfterIndent,
    prefixString,
    prefixDefault,
    sortPosition,
    sortUnit,
    sortDelimiter,
    sortOptions,
    halfToFullWidthFlags,
    halfToFullWidthDefaultFlags,
    fullToHalfWidthFlags,
    fullToHalfWidthDefaultFlags,
    dateStampType,
    timeStampType,
    topKinsokuCharacters,
    endKinsokuCharacters,
    burasagariCharacters,
    bunriKinshiCharacters,
    endKinsokuOption,
    autoCompletion,
    completionStartLen,
    completionIgnoreCase,
    completionCapitalize,
    completionByWord,
    inlineCompletion,
    completionDelay,
    commonCompletionDict,
    generalAutoIndexArray,
    startUpMode,
    recentLimits,
    remoteLimits,
    onlineUpdateCheck,
    lastUpdateCheck,
    openSimpleRevert,
    showPathNameInTitle,
    useShortcutsForWindowMenus,
    fontCollectionType,
    alwaysShowTabBar,
    alwaysOpenWithTab,
    openMultiFilesWithTab,
    lastFileDrawerPath,
    fileDrawerSortType,
    fileDrawerShowsHiddenFiles,
    openWithTabFromDrawer,
    fileDrawerHistoryMax,
    showFileDrawerAtRight,
    energySave,
    htmlBrowsers,
    currentBrowser,
    useTempFileForBrowsing,
    backgroundBrowsing,
};
// Each full key above is in exactly one of the two arrays, in the order of declaration: 209 with a
// factory value and 23 here. The compiler does not notice a key that is left out, so a new
// constant has to be added by hand to the array that fits. The elements are pointers to the
// constants; compare them with other strings by their text, since == on them compares addresses.
inline constexpr const char *withoutFactoryValue[] = {
    findHistory,
    findPatterns,
    replaceHistory,
    replacePatterns,
    multiReplaceHistory,
    findAndSelectHistory,
    findAndSelectPatterns,
    multiFileSearchTargets,
    multiFileTargetExtensions,
    multiFileExcludeExtensions,
    multiFileSearchFileSet,
    multiReplacePairs,
    rulerUnit,
    recentLocalUrls,
    recentRemoteUrls,
    untitledTodayDate,
    untitledTodayNumber,
    fileDrawerHistory,
    fileDrawerTargetExtensions,
    fileDrawerExcludeExtensions,
    textReplacementItems,
    currentKeyBindingName,
    customKeyBindings,
};

} // namespace settingskey

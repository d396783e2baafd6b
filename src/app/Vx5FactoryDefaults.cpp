/*
 * Builds the table of factory settings, hands it to the settings store and writes single settings
 * back against it. Small functions each return one group of keys; buildTable() picks the fonts,
 * merges the groups and normalizes the value types. factoryDefaults() keeps the result for the
 * life of the process, and both registration and storeSetting() read that one copy. Since the
 * table depends on the translations and the installed fonts, the first call has to come after the
 * application object and the translations are in place.
 */
#include "app/Vx5FactoryDefaults.h"

#include "fileio/Vx5EncodingManager.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFontDatabase>

#include <oniguruma.h>

using platform::ArchivedColor;
using platform::ArchivedParagraphText;
using platform::localized;
using platform::SystemColor;

namespace Vx5FactoryDefaults {

namespace {

// Stand-ins for the fonts the table names that Linux desktops lack.
const QString kMonospacedFont = QStringLiteral("Noto Sans Mono CJK JP"); // for "Monaco"
// Serves as both the rich and the fixed font when the language is Japanese, so the two choices
// then differ only in their fallbacks.
const QString kJapaneseSansFont = QStringLiteral("Noto Sans CJK JP");    // for Hiragino Kaku Gothic

// UTF-8 is this platform's default encoding for 8-bit text.
constexpr quint32 kDefaultEncoding = platform::StringEncodings::UTF8;
// Line-ending codes: 1 CR, 2 CRLF, 3 LF; LF is this platform's convention.
constexpr quint32 kLineEndingLF = 3;

// Widens to a signed 64-bit integer, the form integers have in the finished table. A 32-bit code
// with its top bit set stays positive this way: 0x80000000 becomes 2147483648 instead of a
// negative int.
QVariant number(quint32 value)
{
    return QVariant::fromValue(qint64(value));
}

// Keeps the value unsigned. The flag words passed here have bit 63 set, for instance
// 0x9000003E00000000, which would turn negative as a qint64.
QVariant flags64(quint64 value)
{
    return QVariant::fromValue(value);
}

// The text goes into the table as archived bytes with its alignment and writing direction, not as
// a plain string, so a reader has to unarchive it. %name is stored literally and is not filled in
// here.
QByteArray archivedHeader()
{
    return ArchivedParagraphText::archive({QStringLiteral("%name"),
                                           platform::TextAlignment::Natural,
                                           platform::WritingDirection::Natural,
                                           {}});
}

// Built like the header but centred. Both placeholders are stored as they stand; no page numbers
// are known at this point.
QByteArray archivedFooter()
{
    return ArchivedParagraphText::archive({QStringLiteral("- %page / %total -"),
                                           platform::TextAlignment::Center,
                                           platform::WritingDirection::Natural,
                                           {}});
}

// Starts with an empty word list, but both keys are present, so the entry already has its full
// shape before a word is added.
QVariantMap commonCompletionDictionary()
{
    return {{"Vx6CompletionSetNameKey", "Common Dictionary"},
            {"Vx6CompletionSetWordsKey", QVariantList()}};
}

// Two levels of index entry: chapters in bold, sections not. The search expressions come from the
// translations along with the display names, so a language can bring its own heading patterns and
// the table differs between languages.
QVariantList generalAutoIndex()
{
    return {QVariantMap{{"Vx6AutoIndexSearchKey", localized("ChapterSearchExp")},
                        {"Vx6AutoIndexDispNameKey", localized("ChapterDispName")},
                        {"Vx6AutoIndexBoldKey", true}},
            QVariantMap{{"Vx6AutoIndexSearchKey", localized("SectionSearchExp")},
                        {"Vx6AutoIndexDispNameKey", localized("SectionDispName")},
                        {"Vx6AutoIndexBoldKey", false}}};
}

// The table, one key a line, grouped by concern.
// clang-format off
QVariantMap editingBehaviour()
{
    // Keys are matched letter for letter, in the lookup of storeSetting() too. They have to stay
    // spelled exactly as they are here: a respelled key would be another setting, and a value
    // stored under the old spelling would no longer be found.
    return {
        {"Vx5ContinuousSpellChecking", false},
        {"Vx6_GrammarChecking", false},
        {"Vx5SmartTextEditing", false},
        {"Vx6_SmarkLinkEditing", false},
        {"Vx6_SmarkQuotesEditing", false},
        {"Vx6AutoSpellingCorrection", false},
        {"Vx6AutoDataDetection", false},
        {"Vx6AutoTextReplacement", false},
        {"Vx6SmartDashes", false},
        {"Vx5Undo", true},
        {"Vx5DontClearUndoWhenSaving", true},
        {"Vx5SmoothTextRich", true},
        {"Vx5SmoothTextPlain", true},
        {"Vx5VerticalScrollUnit", 1},
        {"Vx5CursorShape", 0},
        {"Vx5ShowDefaultContextMenu", true},
        {"Vx5_MarginForDocumentEnd", 0.25},
        {"Vx6SeparateJpAndEngWithSpace", false},
        {"Vx5SwapYenAndBackSlash", false},
        {"Vx5BoxPasteType", 1},
        {"NSDragAndDropTextDelay", 0},
        {"Vx6InsertResizedImage", true},
    };
}

// Takes the fonts as an argument so that this group, the ruler and the find results work from one
// choice. Some colours are fixed values and others name a system colour role. The foreground is a
// fixed CMYK colour with all four inks and the alpha at 1, which is opaque black, while the
// insertion point uses the system's text colour.
QVariantMap documentAndView(const FontChoice &fonts)
{
    return {
        {"Vx5PlainText", false},
        {"Vx5WindowType", 0},
        {"Vx7_HoriOrVert", false},
        {"Vx5ShowToolBar", false},
        {"Vx5ShowRuler", false},
        {"Vx5ShowLineNumber", false},
        {"Vx6DrawsNumberBackground", false},
        {"Vx5LineNumberWidth", 24},
        {"Vx5LineNumberUnit", 1},
        {"Vx5DocWidthType", 0},
        {"Vx5DocWidth", 465},
        {"Vx5WordwrappingMode", 0},
        {"Vx5ScaleOfView", 1.0},
        {"Vx5AutoIndent", false},
        {"Vx5WrappedIndentFlag", false},
        {"Vx5WrappedIndentValue", 0.0},
        {"Vx5TabWidth", 28.0},
        {"Vx5_InsertSpacesForTab", false},
        {"Vx5LineSpace", 0.0},
        {"Vx5RichFontName", fonts.richFontName},
        {"Vx5RichFontSize", fonts.pointSize},
        {"Vx5PlainFontName", fonts.fixedFontName},
        {"Vx5PlainFontSize", fonts.pointSize},
        {"Vx5WindowWidth", 500.0},
        {"Vx5WindowHeight", 400.0},
        {"Vx5ForegroundColor", ArchivedColor::archive(QColor::fromCmykF(1, 1, 1, 1, 1))},
        {"Vx5BackgroundColor", ArchivedColor::archive(SystemColor::TextBackground)},
        {"Vx5LineNumberColor", ArchivedColor::archiveGray(0.5)},
        {"Vx5InvisiblesColor", ArchivedColor::archiveGray(2.0 / 3.0)},
        {"Vx5InsertPointColor", ArchivedColor::archive(SystemColor::Text)},
        {"Vx5TextSelectionColor", ArchivedColor::archive(SystemColor::SelectedTextBackground)},
        {"Vx5MarkedTextColor", ArchivedColor::archive(QColor::fromRgbF(1, 1, 0))},
        {"Vx5KanjiConversionColor", ArchivedColor::archive(SystemColor::Text)},
        {"Vx5ShowControlCode", false},
        {"Vx5ShowInvisibles", 0},
        {"Vx5HeaderString", archivedHeader()},
        {"Vx5FooterString", archivedFooter()},
        {"Vx6RuledPaper", Vx6RuledPaper().archive()},
        {"Vx5NewDocumentNameType", 0},
        {"Vx5NonContiguousLayout", true},
        {"Vx6ForceNonContiguousLayout", true},
        {"Vx6ContiguousLayoutLimit", 2},
        {"Vx5PropertyAuthor", QString()},
        {"Vx5PropertyCompany", QString()},
        {"Vx5PropertyCopyright", QString()},
        {"Vx5PropertyTitle", QString()},
        {"Vx5PropertySubject", QString()},
        {"Vx5PropertyKeywords", QString()},
        {"Vx5PropertyComment", QString()},
    };
}

// Uses the fixed font and the common point size, the same pair as the plain text font in
// documentAndView(). The base character comes from the translations.
QVariantMap ruler(const FontChoice &fonts)
{
    return {
        {"Vx5RulerBaseChar", localized("DefaultRulerChar")},
        {"Vx5RulerBaseFontName", fonts.fixedFontName},
        {"Vx5RulerBaseFontSize", fonts.pointSize},
    };
}

// The encoding and line-ending codes pass through number() to become signed 64-bit integers. The
// two lists of enabled encodings are built the same way from the encoding manager's lists, so a
// change there shows up here without editing this table.
QVariantMap openingEncodingsAndLineEndings()
{
    return {
        {"Vx5SniffEncoding", true},
        {"Vx5AlertNonDefaultEncoding", true},
        {"Vx5DefaultEncodingValue", number(kDefaultEncoding)},
        {"Vx5DefaultLineEndings", number(kLineEndingLF)},
        {"Vx5EnabledEncodings", factoryEnabledEncodings()},
        {"Vx5EnabledSniffers", factoryEnabledSniffers()},
        {"Vx5IgnoreRichTextCmd", false},
        {"Vx5OpenVx4AsPlainText", false},
        {"Vx5OpenSimpleTextAsPlainText", false},
        {"Vx5OpenHTMLAsRichText", false},
        {"Vx5ConvertYenToBackSlash", false},
        {"Vx5ConvertOverlineToTilde", false},
        {"Vx5_ConvertFullWidthTidle", true},
        {"Vx5WorkaroundArabicBug", false},
        {"Vx5ForegroundLayoutToIndex", 50000},
        {"Vx5OpenPanelFollowsMainWindow", false},
        {"Vx5ShowHiddenFiles", false},
        {"Vx5LastSavePanelFolder", QString()},
        {"Vx5AlertPlainText", true},
    };
}

// The HTML encoding names UTF-8 directly and does not use kDefaultEncoding, so changing the
// default text encoding leaves HTML export as it is.
QVariantMap savingAndAutosave()
{
    return {
        {"Vx5DeleteBackupFile", true},
        {"Vx5SaveAsWritable", false},
        {"Vx5SaveAsVLQ5Creator", false},
        {"Vx5OverwriteReadOnly", false},
        {"Vx5AppendTxtExtension", true},
        {"Vx5UseOriginalExtension", true},
        {"Vx5AttachResourceFork", true},
        {"Vx5AttachOtherAttributes", true},
        {"Vx5SaveWindowAttributes", 7},
        {"Vx5EnableAlwaysSaving", false},
        {"Vx5SaveUTF8WithBOM", false},
        {"Vx5SaveUTF16LEBEWithBOM", false},
        {"Vx6SaveTiffWithCompressed", true},
        {"Vx6SaveWhenDocDeselected", false},
        {"Vx5AutoSaveMode", true},
        {"Vx5AutoSaveInterval", 180},
        {"Vx5SaveHTMLDocumentType", 0},
        {"Vx5SaveHTMLEncoding", number(platform::StringEncodings::UTF8)},
        {"Vx5SaveHTMLStylingType", 0},
        {"Vx5SaveHTMLSpacingType", true},
        {"Vx5DefaultHTMLFileName", "index.html"},
        {"Vx5InconmpatibleEncodingColor",
         ArchivedColor::archive(SystemColor::SelectedTextBackground)},
        {"Vx5MarkInconmpatibleEncoding", true},
        {"Vx5ColorInconmpatibleEncoding", true},
        {"Vx5ReplaceInconmpatibleEncoding", false},
    };
}

// The margins and the scale limit are written as reals, 72.0 and not 72, because normalizing keeps
// integers and reals apart: 72.0 is held as a double, 72 would become a qint64.
QVariantMap printing()
{
    return {
        {"Vx5PrintColorMode", 0},
        {"Vx5PrintNumberMode", 0},
        {"Vx5PrintInvisibles", false},
        {"Vx5PrintHeader", true},
        {"Vx5PrintFooter", true},
        {"Vx5PrintSyntaxColoring", true},
        {"Vx5PrintAutoScaleLimit", 1.0},
        {"Vx5_PrintWrapLines", true},
        {"Vx5RightMarin", 72.0},
        {"Vx5LeftMargin", 72.0},
        {"Vx5TopMargin", 90.0},
        {"Vx5BottomMargin", 90.0},
    };
}

// Result lists use the rich font's family but a size of their own, 12.0, so they do not follow the
// common point size. The regular expression option is Oniguruma's own constant, stored as a
// number; it switches off the single-line option that some of the library's syntaxes turn on.
QVariantMap findAndReplace(const FontChoice &fonts)
{
    return {
        {"Vx5FindOptions", 1},
        {"Vx5FindAndSelectOptions", 1},
        {"Vx5FindConditions", 0},
        {"Vx5RegExpOptions", number(ONIG_OPTION_NEGATE_SINGLELINE)},
        {"Vx5RegExpSyntax", 0},
        {"Vx5RegExpEscapeChar", 92},
        {"Vx5RecentFindMax", 20},
        {"Vx5RecentReplaceMax", 20},
        {"Vx5DontShareFindString", false},
        {"Vx5ReplaceAllWithoutOpen", false},
        {"Vx5ReplaceSaveBackup", false},
        {"Vx5SuppressSniffAlerts", false},
        {"Vx5SetCursorFindNothing", true},
        {"Vx5FindResultFontName", fonts.richFontName},
        {"Vx5FindResultFontSize", 12.0},
        {"Vx5FindResultSaveType", 1},
        {"Vx5MultiReplaceFolder", QString()},
        {"Vx5_SearchCurrentDocuments", false},
        {"Vx5ToolbarFindMode", 0},
        {"Vx6WrapAroundSound", true},
        {"Vx6DirectToolbarFind", false},
        {"Vx6ExcludeHugeFiles", false},
        {"Vx6SizeOfHugeFile", 64},
    };
}

// Each conversion flag word appears twice, under a Conv key and a Defaults key, with the same
// value. Change both together, or the current flags and their defaults no longer start out equal.
// The line-breaking character sets come from the translations, so they can differ between
// languages.
QVariantMap textToolsAndLineBreaking()
{
    return {
        {"Vx5TrimmigWidth", 300.0},
        {"Vx5TrimmigUnit", 0},
        {"Vx5TrimmWordwarp", true},
        {"Vx5TrimmRemoveLF", false},
        {"Vx5TrimmAutoIndent", true},
        {"Vx5AddPrefix", false},
        {"Vx5PrefixAfterIndent", false},
        {"Vx5PrefixString", "> "},
        {"Vx5PrefixDefault", "> "},
        {"Vx5SortPosition", 0},
        {"Vx5SortUnit", 0},
        {"Vx5SortDelimiter", "\\t"}, // a backslash and a t, not a tab
        {"Vx5SortOptions", 0},
        {"Vx5HanToZenConvFlag", flags64(0x9000003E00000000ULL)},
        {"Vx5HanToZenDefaultsFlag", flags64(0x9000003E00000000ULL)},
        {"Vx5ZenToHanConvFlag", flags64(0xE0000041FFFFFFFEULL)},
        {"Vx5ZenToHanDefaultsFlag", flags64(0xE0000041FFFFFFFEULL)},
        {"Vx5DateStampType", 0},
        {"Vx5TimeStampType", 0},
        {"Vx5TopKinsokuChars", localized("DefaultTopKinsokuChars")},
        {"Vx5EndKinsokuChars", localized("DefaultEndKinsokuChars")},
        {"Vx5BurasagariChars", localized("DefaultBurasagariChars")},
        {"Vx5BunriKinshiChars", localized("DefaultBunrikinshiChars")},
        {"Vx5EndKinsokuOption", false},
    };
}

// The delay is a real, the start length an integer. The last two entries are nested: a map holding
// a word list, and a list of maps. They are built by the helpers above.
QVariantMap completionAndAutoIndex()
{
    return {
        {"Vx6AutoCompletion", false},
        {"Vx6CompletionStartLen", 2},
        {"Vx6CompletionIgnoreCase", true},
        {"Vx6CompletionCapitalize", true},
        {"Vx6CompletionByWord", true},
        {"Vx6InlineCompletion", false},
        {"Vx6CompletionDelay", 0.5},
        {"Vx6CommonCompletionDict", commonCompletionDictionary()},
        {"Vx6GeneralAutoIndexArray", generalAutoIndex()},
    };
}

// The file drawer path is the one entry of this group read from the running system: the home
// folder of the current user at the time the table is built.
QVariantMap applicationWindowsTabsAndDrawers()
{
    return {
        {"Vx5StartUpMode", 0},
        {"Vx5RecentLimits", 10},
        {"Vx5RemoteLimits", 10},
        {"Vx5OnlineUpdateCheck", false}, // asked for, never by surprise
        {"Vx5LastUpdateCheck", 0.0},
        {"Vx5OpenSimpleRever", false},
        {"Vx5ShowPathNameInTitle", false},
        {"Vx5_UseShortcutForWindowMenus", false},
        {"Vx5FontCollectionType", 0},
        {"Vx6AlwaysShowTabBar", false},
        {"Vx6AlwaysOpenWithTab", false},
        {"Vx6OpenMultiFilesWithTab", false},
        {"Vx6LastFileDrawerPath", QDir::homePath()},
        {"Vx6FDSortType", 1},
        {"Vx6FDShowHiddenFiles", false},
        {"Vx6OpenWithTabFromDrawer", true},
        {"Vx6FDHistoryArrayMax", 10},
        {"Vx6ShowFileDrawerAtRight", false},
        {"Vx7_EnergySave", false},
    };
}

// The current browser is given by its path, and it has to match the path in a row of
// factoryHTMLBrowsers(); at present it is that of the first row.
QVariantMap htmlPreview()
{
    return {
        {"Vx5HTMLBrowsersArray", factoryHTMLBrowsers()},
        {"Vx5_CurrentBrowser", "/Applications/Safari.app"},
        {"Vx5UseTempFileForBrowsing", true},
        {"Vx5BackgroundBrowsing", false},
    };
}

// clang-format on

QVariantMap buildTable()
{
    // The translation of "Language" tells which language is in use, so the fonts follow the loaded
    // translation and not the system locale directly.
    const FontChoice fonts = chooseFactoryFonts(localized("Language"), installedFontEnvironment());
    // Inserting a map replaces the value of a key that is already there. Should two groups name
    // the same key, the later one in this list would win without any notice, so a key belongs in
    // one group only.
    QVariantMap table;
    for (const QVariantMap &part :
         {editingBehaviour(), documentAndView(fonts), ruler(fonts),
          openingEncodingsAndLineEndings(), savingAndAutosave(), printing(), findAndReplace(fonts),
          textToolsAndLineBreaking(), completionAndAutoIndex(), applicationWindowsTabsAndDrawers(),
          htmlPreview()}) {
        table.insert(part);
    }
    // Stored as they read back from the settings file: integers as qint64, reals as double.
    return platform::PropertyList::normalized(table).toMap();
}

} // namespace

// Every call refers to the same table. A language change or a font installed after the first call
// does not alter it until the program starts again.
const QVariantMap &factoryDefaults()
{
    // Built once, on the first call. Building it asks QFontDatabase for fonts, which needs a
    // QGuiApplication, so this must not be reached from the initialization of a global.
    static const QVariantMap table = buildTable();
    return table;
}

// May be the call that builds the table, and with it the one that fixes the fonts and translated
// strings.
void registerFactoryDefaults(platform::UserDefaults &defaults)
{
    defaults.registerDefaults(factoryDefaults());
}

// Stores only what differs from the present state, and keeps no copy of a factory value. Take a
// factory value of 10 and a stored 20: storing 20 again returns false, storing 10 removes the
// entry, and storing 30 writes it. In the last two cases the result is that of removeObject() or
// setObject().
bool storeSetting(platform::UserDefaults &defaults, const QString &key, const QVariant &value)
{
    using platform::PropertyList;
    // The table holds integers as qint64 while a caller may pass a plain int; this asks for
    // numbers to be compared by their value and not by their type.
    constexpr auto byValue = PropertyList::Numbers::ByValue;
    // Tested first, so that a value already in effect causes no write or removal at all.
    if (PropertyList::isEqual(value, defaults.object(key), byValue))
        return false;
    const QVariantMap &factory = factoryDefaults();
    // A key unknown to the table gives cend(), which must not be read; such a setting goes
    // straight to setObject().
    const auto factoryValue = factory.constFind(key);
    if (factoryValue != factory.cend() &&
        PropertyList::isEqual(value, factoryValue.value(), byValue))
        return defaults.removeObject(key);
    return defaults.setObject(key, value);
}

// Works only from its arguments and the two font constants, without asking the system, so a caller
// can pass a made-up environment. In Japanese with the CJK font missing, the result is the system
// font for rich text and the fixed-pitch font for plain text.
FontChoice chooseFactoryFonts(const QString &language, const FontEnvironment &environment)
{
    const auto installedOr = [&](const QString &family, const QString &fallback) {
        // An environment without a test function counts as having none of the wanted fonts. The
        // fallback is returned unchecked.
        return environment.isInstalled && environment.isInstalled(family) ? family : fallback;
    };
    // The point size is not set here; it stays as FontChoice initializes it.
    FontChoice choice;
    // An exact match with this English word. Any other text, a code such as "ja" included, takes
    // the second branch.
    if (language == QLatin1String("Japanese")) {
        choice.richFontName = installedOr(kJapaneseSansFont, environment.systemFontName);
        choice.fixedFontName = installedOr(kJapaneseSansFont, environment.fixedPitchFontName);
    } else {
        // Outside Japanese, rich text takes the system font without a test; only the fixed font
        // has a preferred family.
        choice.richFontName = environment.systemFontName;
        choice.fixedFontName = installedOr(kMonospacedFont, environment.fixedPitchFontName);
    }
    return choice;
}

FontEnvironment installedFontEnvironment()
{
    // The members are filled by position: the test, the system family, the fixed family. The last
    // two are both strings, so swapping them would still compile.
    return FontEnvironment{
        [](const QString &family) { return QFontDatabase::hasFamily(family); },
        QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
    };
}

// The encoding manager owns the factory lists; the defaults hold them as numbers.
QVariantList factoryEnabledEncodings()
{
    QVariantList encodings;
    // The class name in front is needed: without it the call would mean this function itself and
    // never end.
    for (quint32 encoding : Vx5EncodingManager::factoryEnabledEncodings())
        encodings.append(number(encoding));
    return encodings;
}

// Same conversion as for the enabled encodings, with the order of the manager's list kept.
QVariantList factoryEnabledSniffers()
{
    QVariantList sniffers;
    for (quint32 encoding : Vx5EncodingManager::factoryEnabledSniffers())
        sniffers.append(number(encoding));
    return sniffers;
}

// Each row is a list read by position: name, shortcut letter, application path, modifier mask. A
// new row needs all four in this order, with 0 as the mask when it has no shortcut.
QVariantList factoryHTMLBrowsers()
{
    constexpr quint32 kCommandAndOption = 0x180000;
    return {
        QVariantList{"Safari", "V", "/Applications/Safari.app", number(kCommandAndOption)},
        QVariantList{"Internet Explorer", "", "/Applications/Internet Explorer.app", number(0)},
        QVariantList{"Firefox", "", "/Applications/Firefox.app", number(0)},
        QVariantList{"Camino", "", "/Applications/Camino.app", number(0)},
    };
}

} // namespace Vx5FactoryDefaults

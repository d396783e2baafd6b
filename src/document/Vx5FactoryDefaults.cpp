/*
 * Builds the table of initial settings and keeps stored settings down to those that differ from
 * it. Each group function returns a part of the table; buildTable chooses the fonts, merges the
 * parts and normalizes the number types. factoryDefaults caches the result,
 * registerFactoryDefaults hands it to the user defaults, and storeSetting compares new values with
 * it. Since the table depends on translated strings and on the font database, the application
 * object and the translations must be ready before the first call.
 */
#include "document/Vx5FactoryDefaults.h"
#include "fileio/LineEndings.h"

#include "fileio/Vx5EncodingManager.h"
#include "names/Vx5SettingsKeys.h"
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
const QString kJapaneseSansFont = QStringLiteral("Noto Sans CJK JP");    // for Hiragino Kaku Gothic

// UTF-8 is this platform's default encoding for 8-bit text.
constexpr platform::StringEncoding kDefaultEncoding = platform::StringEncodings::UTF8;
// Line-ending codes: 1 CR, 2 CRLF, 3 LF; LF is this platform's convention.

QVariant number(quint32 value)
{
    // Widened to qint64, the integer type the finished table uses, so even the largest quint32
    // stays positive.
    return QVariant::fromValue(qint64(value));
}

// Kept unsigned because the width flags use the top bit: 0x9000003E00000000 is larger than the
// greatest qint64 and would turn negative there.
QVariant flags64(quint64 value)
{
    return QVariant::fromValue(value);
}

// The percent word is stored as written; nothing is filled in at this point. Alignment and
// direction are natural, whereas the footer is centred.
QByteArray archivedHeader()
{
    return ArchivedParagraphText::archive({QStringLiteral("%name"),
                                           platform::TextAlignment::Natural,
                                           platform::WritingDirection::Natural,
                                           {}});
}

// Both page words are stored unexpanded in one centred paragraph, with the same archive format as
// the header.
QByteArray archivedFooter()
{
    return ArchivedParagraphText::archive({QStringLiteral("- %page / %total -"),
                                           platform::TextAlignment::Center,
                                           platform::WritingDirection::Natural,
                                           {}});
}

// The set starts with an empty word list, but both keys are present, so a reader finds a list and
// not a missing value. The set name is a fixed string and is not translated.
QVariantMap commonCompletionDictionary()
{
    return {{"Vx6CompletionSetNameKey", "Common Dictionary"},
            {"Vx6CompletionSetWordsKey", QVariantList()}};
}

// Two entries, the chapter one bold and the section one not. The search expressions are looked up
// as translations just like the display names, so the patterns themselves follow the interface
// language.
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
    // Whole numbers, reals and booleans may be mixed freely here, but the way a number is written
    // decides its stored type: 1 becomes an integer and 0.25 a double.
    return {
        {settingskey::continuousSpellChecking, false},
        {settingskey::grammarChecking, false},
        {settingskey::smartTextEditing, false},
        {settingskey::smartLinkEditing, false},
        {settingskey::smartQuotesEditing, false},
        {settingskey::autoSpellingCorrection, false},
        {settingskey::autoDataDetection, false},
        {settingskey::autoTextReplacement, false},
        {settingskey::smartDashes, false},
        {settingskey::undoEnabled, true},
        {settingskey::dontClearUndoWhenSaving, true},
        {settingskey::smoothRichText, true},
        {settingskey::smoothPlainText, true},
        {settingskey::verticalScrollUnit, 1},
        {settingskey::cursorShape, 0},
        {settingskey::showDefaultContextMenu, true},
        {settingskey::marginForDocumentEnd, 0.25},
        {settingskey::separateJpAndEngWithSpace, false},
        {settingskey::swapYenAndBackSlash, false},
        {settingskey::boxPasteType, 1},
        {settingskey::dragAndDropTextDelay, 0},
        {settingskey::insertResizedImage, true},
    };
}

// Takes the chosen fonts as an argument so that the rich and plain entries here agree with the
// ruler and find result entries, which are built from the same choice.
QVariantMap documentAndView(const FontChoice &fonts)
{
    // Both font sizes come from the one pointSize, which chooseFactoryFonts leaves at its initial
    // value. Colours are stored as archives, not as QColor: full ink on all four CMYK channels
    // gives an opaque black foreground, and a grey level of 2/3 makes the invisibles lighter than
    // the 0.5 of the line numbers.
    return {
        {settingskey::plainText, false},
        {settingskey::windowType, 0},
        {settingskey::verticalLayout, false},
        {settingskey::showToolBar, false},
        {settingskey::showRuler, false},
        {settingskey::showLineNumber, false},
        {settingskey::drawsNumberBackground, false},
        {settingskey::lineNumberWidth, 24},
        {settingskey::lineNumberUnit, 1},
        {settingskey::docWidthType, 0},
        {settingskey::docWidth, 465},
        {settingskey::wordWrappingMode, 0},
        {settingskey::scaleOfView, 1.0},
        {settingskey::autoIndent, false},
        {settingskey::wrappedIndentFlag, false},
        {settingskey::wrappedIndentValue, 0.0},
        {settingskey::tabWidth, 28.0},
        {settingskey::insertSpacesForTab, false},
        {settingskey::lineSpacing, 0.0},
        {settingskey::richFontName, fonts.richFontName},
        {settingskey::richFontSize, fonts.pointSize},
        {settingskey::plainFontName, fonts.fixedFontName},
        {settingskey::plainFontSize, fonts.pointSize},
        {settingskey::windowWidth, 500.0},
        {settingskey::windowHeight, 400.0},
        {settingskey::foregroundColor, ArchivedColor::archive(QColor::fromCmykF(1, 1, 1, 1, 1))},
        {settingskey::backgroundColor, ArchivedColor::archive(SystemColor::TextBackground)},
        {settingskey::lineNumberColor, ArchivedColor::archiveGray(0.5)},
        {settingskey::invisiblesColor, ArchivedColor::archiveGray(2.0 / 3.0)},
        {settingskey::insertPointColor, ArchivedColor::archive(SystemColor::Text)},
        {settingskey::textSelectionColor,
         ArchivedColor::archive(SystemColor::SelectedTextBackground)},
        {settingskey::markedTextColor, ArchivedColor::archive(QColor::fromRgbF(1, 1, 0))},
        {settingskey::kanjiConversionColor, ArchivedColor::archive(SystemColor::Text)},
        {settingskey::showControlCharacters, false},
        {settingskey::showInvisibles, 0},
        {settingskey::headerString, archivedHeader()},
        {settingskey::footerString, archivedFooter()},
        {settingskey::ruledPaper, Vx6RuledPaper().archive()},
        {settingskey::newDocumentNameType, 0},
        {settingskey::nonContiguousLayout, true},
        {settingskey::forceNonContiguousLayout, true},
        {settingskey::contiguousLayoutLimit, 2},
        {settingskey::propertyAuthor, QString()},
        {settingskey::propertyCompany, QString()},
        {settingskey::propertyCopyright, QString()},
        {settingskey::propertyTitle, QString()},
        {settingskey::propertySubject, QString()},
        {settingskey::propertyKeywords, QString()},
        {settingskey::propertyComment, QString()},
    };
}

// The base character is a translated string, so it can differ by language, and it is paired with
// the fixed font and not the rich one.
QVariantMap ruler(const FontChoice &fonts)
{
    return {
        {settingskey::rulerBaseChar, localized("DefaultRulerChar")},
        {settingskey::rulerBaseFontName, fonts.fixedFontName},
        {settingskey::rulerBaseFontSize, fonts.pointSize},
    };
}

// Encodings and line endings are stored as plain numbers, so the enum values must be converted
// before they enter the table. LF, for example, goes in as its code 3. The two lists come from the
// encoding manager through the helpers further down, so a change to the factory list is made there
// and not here.
QVariantMap openingEncodingsAndLineEndings()
{
    return {
        {settingskey::sniffEncoding, true},
        {settingskey::alertNonDefaultEncoding, true},
        {settingskey::defaultEncodingValue, number(platform::numberOf(kDefaultEncoding))},
        {settingskey::defaultLineEndings, number(numberOf(LineEnding::LF))},
        {settingskey::enabledEncodings, factoryEnabledEncodings()},
        {settingskey::enabledSniffers, factoryEnabledSniffers()},
        {settingskey::ignoreRichTextCommands, false},
        {settingskey::openVellox4AsPlainText, false},
        {settingskey::openSimpleTextAsPlainText, false},
        {settingskey::openHtmlAsRichText, false},
        {settingskey::convertYenToBackSlash, false},
        {settingskey::convertOverlineToTilde, false},
        {settingskey::convertFullWidthTilde, true},
        {settingskey::workaroundArabicBug, false},
        {settingskey::foregroundLayoutToIndex, 50000},
        {settingskey::openPanelFollowsMainWindow, false},
        {settingskey::showHiddenFiles, false},
        {settingskey::lastSavePanelFolder, QString()},
        {settingskey::alertPlainText, true},
    };
}

// The last four entries are what the encoding compatibility sheet reads and writes. At first it
// therefore shows marking and background colour switched on and replacement off, and the colour
// must be an archive because the sheet unarchives it.
QVariantMap savingAndAutosave()
{
    return {
        {settingskey::deleteBackupFile, true},
        {settingskey::saveAsWritable, false},
        {settingskey::saveWithCreatorCode, false},
        {settingskey::overwriteReadOnly, false},
        {settingskey::appendTxtExtension, true},
        {settingskey::useOriginalExtension, true},
        {settingskey::attachResourceFork, true},
        {settingskey::attachOtherAttributes, true},
        {settingskey::saveWindowAttributes, 7},
        {settingskey::enableAlwaysSaving, false},
        {settingskey::saveUtf8WithBom, false},
        {settingskey::saveUtf16WithBom, false},
        {settingskey::saveTiffCompressed, true},
        {settingskey::saveWhenDocDeselected, false},
        {settingskey::autoSaveMode, true},
        {settingskey::autoSaveInterval, 180},
        {settingskey::saveHtmlDocumentType, 0},
        {settingskey::saveHtmlEncoding, number(platform::numberOf(platform::StringEncodings::UTF8))},
        {settingskey::saveHtmlStylingType, 0},
        {settingskey::saveHtmlSpacingType, true},
        {settingskey::defaultHtmlFileName, "index.html"},
        {settingskey::incompatibleEncodingColor,
         ArchivedColor::archive(SystemColor::SelectedTextBackground)},
        {settingskey::markIncompatibleEncoding, true},
        {settingskey::colorIncompatibleEncoding, true},
        {settingskey::replaceIncompatibleEncoding, false},
    };
}

// The margins and the scale limit are written with a decimal point on purpose: they are stored as
// doubles, while a bare 72 would be stored as an integer.
QVariantMap printing()
{
    return {
        {settingskey::printColorMode, 0},
        {settingskey::printNumberMode, 0},
        {settingskey::printInvisibles, false},
        {settingskey::printHeader, true},
        {settingskey::printFooter, true},
        {settingskey::printSyntaxColoring, true},
        {settingskey::printAutoScaleLimit, 1.0},
        {settingskey::printWrapsLines, true},
        {settingskey::rightMargin, 72.0},
        {settingskey::leftMargin, 72.0},
        {settingskey::topMargin, 90.0},
        {settingskey::bottomMargin, 90.0},
    };
}

// The find result list uses the rich font but a fixed size of 12, so it does not follow pointSize
// as the document fonts do.
QVariantMap findAndReplace(const FontChoice &fonts)
{
    // The Oniguruma option clears the single-line behaviour that some of its syntaxes switch on,
    // under which a dollar sign matches only at the end of the text. It passes through number() to
    // be stored like the other integers. The escape character is kept as a character code, and 92
    // is the backslash.
    return {
        {settingskey::findOptions, 1},
        {settingskey::findAndSelectOptions, 1},
        {settingskey::findConditions, 0},
        {settingskey::regExpOptions, number(ONIG_OPTION_NEGATE_SINGLELINE)},
        {settingskey::regExpSyntax, 0},
        {settingskey::regExpEscapeChar, 92},
        {settingskey::recentFindMax, 20},
        {settingskey::recentReplaceMax, 20},
        {settingskey::dontShareFindString, false},
        {settingskey::replaceAllWithoutOpen, false},
        {settingskey::replaceSaveBackup, false},
        {settingskey::suppressSniffAlerts, false},
        {settingskey::setCursorFindNothing, true},
        {settingskey::findResultFontName, fonts.richFontName},
        {settingskey::findResultFontSize, 12.0},
        {settingskey::findResultSaveType, 1},
        {settingskey::multiReplaceFolder, QString()},
        {settingskey::searchCurrentDocuments, false},
        {settingskey::toolbarFindMode, 0},
        {settingskey::wrapAroundSound, true},
        {settingskey::directToolbarFind, false},
        {settingskey::excludeHugeFiles, false},
        {settingskey::hugeFileSize, 64},
    };
}

// The line prefix and the two width conversions each have a current value and a separate default
// value under its own key. The pairs start out equal, so a change to one factory value needs the
// same change to its partner.
QVariantMap textToolsAndLineBreaking()
{
    // The line-breaking character sets are looked up as translations when the table is built, so
    // they follow the interface language. The width flags go through flags64 because they need all
    // 64 bits.
    return {
        {settingskey::trimmingWidth, 300.0},
        {settingskey::trimmingUnit, 0},
        {settingskey::trimmingWordWrap, true},
        {settingskey::trimmingRemovesLineFeeds, false},
        {settingskey::trimmingAutoIndent, true},
        {settingskey::addPrefix, false},
        {settingskey::prefixAfterIndent, false},
        {settingskey::prefixString, "> "},
        {settingskey::prefixDefault, "> "},
        {settingskey::sortPosition, 0},
        {settingskey::sortUnit, 0},
        {settingskey::sortDelimiter, "\\t"}, // a backslash and a t, not a tab
        {settingskey::sortOptions, 0},
        {settingskey::halfToFullWidthFlags, flags64(0x9000003E00000000ULL)},
        {settingskey::halfToFullWidthDefaultFlags, flags64(0x9000003E00000000ULL)},
        {settingskey::fullToHalfWidthFlags, flags64(0xE0000041FFFFFFFEULL)},
        {settingskey::fullToHalfWidthDefaultFlags, flags64(0xE0000041FFFFFFFEULL)},
        {settingskey::dateStampType, 0},
        {settingskey::timeStampType, 0},
        {settingskey::topKinsokuCharacters, localized("DefaultTopKinsokuChars")},
        {settingskey::endKinsokuCharacters, localized("DefaultEndKinsokuChars")},
        {settingskey::burasagariCharacters, localized("DefaultBurasagariChars")},
        {settingskey::bunriKinshiCharacters, localized("DefaultBunrikinshiChars")},
        {settingskey::endKinsokuOption, false},
    };
}

// The last two entries are nested containers, a map and a list of maps. Normalizing the finished
// table has to reach inside them too, since storeSetting later compares such values as a whole.
QVariantMap completionAndAutoIndex()
{
    return {
        {settingskey::autoCompletion, false},
        {settingskey::completionStartLen, 2},
        {settingskey::completionIgnoreCase, true},
        {settingskey::completionCapitalize, true},
        {settingskey::completionByWord, true},
        {settingskey::inlineCompletion, false},
        {settingskey::completionDelay, 0.5},
        {settingskey::commonCompletionDict, commonCompletionDictionary()},
        {settingskey::generalAutoIndexArray, generalAutoIndex()},
    };
}

// The home folder is read when the table is built. Because storeSetting removes a value equal to
// the factory one, a drawer left at home stores no path and keeps following the user's home
// folder.
QVariantMap applicationWindowsTabsAndDrawers()
{
    return {
        {settingskey::startUpMode, 0},
        {settingskey::recentLimits, 10},
        {settingskey::remoteLimits, 10},
        {settingskey::onlineUpdateCheck, false}, // asked for, never by surprise
        {settingskey::lastUpdateCheck, 0.0},
        {settingskey::openSimpleRevert, false},
        {settingskey::showPathNameInTitle, false},
        {settingskey::useShortcutsForWindowMenus, false},
        {settingskey::fontCollectionType, 0},
        {settingskey::alwaysShowTabBar, false},
        {settingskey::alwaysOpenWithTab, false},
        {settingskey::openMultiFilesWithTab, false},
        {settingskey::lastFileDrawerPath, QDir::homePath()},
        {settingskey::fileDrawerSortType, 1},
        {settingskey::fileDrawerShowsHiddenFiles, false},
        {settingskey::openWithTabFromDrawer, true},
        {settingskey::fileDrawerHistoryMax, 10},
        {settingskey::showFileDrawerAtRight, false},
        {settingskey::energySave, false},
    };
}

// The current browser is given by path, and that path is the one in the first entry of
// factoryHTMLBrowsers. Change both together, or the initial choice will match no entry in the
// list.
QVariantMap htmlPreview()
{
    return {
        {settingskey::htmlBrowsers, factoryHTMLBrowsers()},
        {settingskey::currentBrowser, "/usr/bin/x-www-browser"},
        {settingskey::useTempFileForBrowsing, true},
        {settingskey::backgroundBrowsing, false},
    };
}

// clang-format on

QVariantMap buildTable()
{
    // The translation of "Language" serves as the name of the interface language, and only the
    // exact value "Japanese" changes the font choice. The fonts are settled first because three of
    // the groups need them.
    const FontChoice fonts = chooseFactoryFonts(localized("Language"), installedFontEnvironment());
    QVariantMap table;
    for (const QVariantMap &part :
         {editingBehaviour(), documentAndView(fonts), ruler(fonts),
          openingEncodingsAndLineEndings(), savingAndAutosave(), printing(), findAndReplace(fonts),
          textToolsAndLineBreaking(), completionAndAutoIndex(), applicationWindowsTabsAndDrawers(),
          htmlPreview()}) {
        // Inserting a map overwrites keys that are already there, so a key listed in two groups
        // would silently take the value of the later group.
        table.insert(part);
    }
    // Stored as they read back from the settings file: integers as qint64, reals as double.
    return platform::PropertyList::normalized(table).toMap();
}

} // namespace

// Built once, on the first call, and kept until the program ends, so the reference may be held. A
// later change of language or installed fonts does not alter it.
const QVariantMap &factoryDefaults()
{
    static const QVariantMap table = buildTable();
    return table;
}

// The values are registered as defaults, not set one by one, which keeps them apart from what the
// user has chosen.
void registerFactoryDefaults(platform::UserDefaults &defaults)
{
    defaults.registerDefaults(factoryDefaults());
}

// Writes a setting only if it differs from both the current and the factory value. With a factory
// autoSaveInterval of 180, storing 60 writes the key, and going back to 180 removes it again.
// Returns false when the value is already current; otherwise the result is that of the removal or
// the write.
bool storeSetting(platform::UserDefaults &defaults, const QString &key, const QVariant &value)
{
    using platform::PropertyList;
    // Both comparisons use the same number mode, since a caller may pass an int where the table
    // holds a qint64.
    constexpr auto byValue = PropertyList::Numbers::ByValue;
    // This test comes first so that an unchanged value causes neither a write nor a removal.
    if (PropertyList::isEqual(value, defaults.object(key), byValue))
        return false;
    const QVariantMap &factory = factoryDefaults();
    const auto factoryValue = factory.constFind(key);
    // A key with no factory value skips the removal and is written as given. The end test must
    // come first, because value() may not be read from an end iterator.
    if (factoryValue != factory.cend() &&
        PropertyList::isEqual(value, factoryValue.value(), byValue))
        return defaults.removeObject(key);
    return defaults.setObject(key, value);
}

// Works only from its arguments and does not touch the font database, so the result for a given
// language and set of fonts can be predicted. It sets the two names and leaves the point size
// alone.
FontChoice chooseFactoryFonts(const QString &language, const FontEnvironment &environment)
{
    // An empty isInstalled function counts as "not installed", so the fallback is used and the
    // empty function is not called, which would throw.
    const auto installedOr = [&](const QString &family, const QString &fallback) {
        return environment.isInstalled && environment.isInstalled(family) ? family : fallback;
    };
    FontChoice choice;
    // Japanese uses one sans font for both roles, but the fallbacks differ: if it is absent, rich
    // text gets the system font and plain text the system's fixed-pitch font.
    if (language == QLatin1String("Japanese")) {
        choice.richFontName = installedOr(kJapaneseSansFont, environment.systemFontName);
        choice.fixedFontName = installedOr(kJapaneseSansFont, environment.fixedPitchFontName);
    } else {
        // The system font is taken without an installed check, as it is itself the last resort.
        // Only the fixed font has a preferred family to look for.
        choice.richFontName = environment.systemFontName;
        choice.fixedFontName = installedOr(kMonospacedFont, environment.fixedPitchFontName);
    }
    return choice;
}

// The installed check is a function, so the database is asked only about the families that matter.
// Just the family names of the system fonts are taken; their sizes are dropped.
FontEnvironment installedFontEnvironment()
{
    return FontEnvironment{
        [](const QString &family) { return QFontDatabase::hasFamily(family); },
        QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
    };
}

// The encoding manager owns the factory lists; the defaults hold them as numbers.
QVariantList factoryEnabledEncodings()
{
    // The manager's order is kept, and each encoding is widened to qint64 by number(), the same
    // form as defaultEncodingValue.
    QVariantList encodings;
    for (platform::StringEncoding encoding : Vx5EncodingManager::factoryEnabledEncodings())
        encodings.append(number(platform::numberOf(encoding)));
    return encodings;
}

// Same conversion as for the enabled encodings, but from the manager's separate list of sniffers,
// so the two settings can differ in content and order.
QVariantList factoryEnabledSniffers()
{
    QVariantList sniffers;
    for (platform::StringEncoding encoding : Vx5EncodingManager::factoryEnabledSniffers())
        sniffers.append(number(platform::numberOf(encoding)));
    return sniffers;
}

// The fields of an entry go by position: title, key, path and modifier mask. Entries without a key
// still carry an empty string and a zero, so each row has four fields. Nothing here tests whether
// a listed browser is installed.
QVariantList factoryHTMLBrowsers()
{
    // The mask has two bits set, 0x100000 and 0x80000, and only the first entry uses it, together
    // with its key "V".
    constexpr quint32 kCtrlAndAlt = 0x180000;
    return {
        QVariantList{"Default Browser", "V", "/usr/bin/x-www-browser", number(kCtrlAndAlt)},
        QVariantList{"Firefox ESR", "", "/usr/share/applications/firefox-esr.desktop", number(0)},
        QVariantList{"Chromium", "", "/usr/share/applications/chromium.desktop", number(0)},
        QVariantList{"Web", "", "/usr/share/applications/org.gnome.Epiphany.desktop", number(0)},
    };
}

} // namespace Vx5FactoryDefaults

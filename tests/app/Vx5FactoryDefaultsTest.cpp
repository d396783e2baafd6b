/*
 * Checks the table of factory settings key by key and the rules by which settings are stored over
 * it. A hand-written copy of the table gives the kind and, where it can be written down, the value
 * of each key; fonts, colours, archived texts and index rows depend on the machine or language or
 * are packed as data, so they have their own tests. The last tests register the table with a
 * UserDefaults on a temporary file and follow a value as it is stored, saved and taken back. A new
 * factory key needs a row here and a change of both counts.
 */
#include "document/Vx5FactoryDefaults.h"

#include "pageview/Vx6RuledPaper.h"
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/Localization.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PropertyList;
using platform::UserDefaults;
namespace factory = Vx5FactoryDefaults;

namespace {

// Kinds as the settings hold them: unsigned 32-bit numbers are plain integers in a property
// list, floats and doubles are reals.
enum class Kind { Bool, Integer, Unsigned, Unsigned64, Real, String, Array, Dictionary, Data };

// One expected entry. An empty string is a valid value and is compared, while {} makes an invalid
// QVariant, for which only the key and the kind are checked.
struct Row
{
    const char *key;
    Kind kind;
    QVariant value; // invalid: the value is checked by its own test below
};

// Keeps the number an unsigned 64-bit variant, the type typeOf expects for Unsigned64. The flag
// words have their top bit set, so 0x9000003E00000000 would be negative as a signed number.
QVariant flags(quint64 value)
{
    return QVariant::fromValue(value);
}

// The elements are 64 bits wide so that 0x80000001 stays 2147483649; in a signed 32-bit number it
// would become negative.
QVariantList numbers(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (qint64 value : values)
        list.append(value);
    return list;
}

// Looks a text up in the same string table that the factory values come from, so the expected
// texts follow the language the tests run in.
QString localized(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key));
}

// The dictionary starts with a name and an empty list of words; the list has to be present even
// though it holds nothing.
QVariantMap commonDictionary()
{
    return {{"Vx6CompletionSetNameKey", "Common Dictionary"},
            {"Vx6CompletionSetWordsKey", QVariantList()}};
}

// Four fields to a row, always in the same order, so both the rows and their fields have to keep
// their places. The path in the first row is also the value expected for Vx5_CurrentBrowser, and
// the two have to change together.
QVariantList browsers()
{
    return {QVariantList{"Default Browser", "V", "/usr/bin/x-www-browser", 0x180000},
            QVariantList{"Firefox ESR", "", "/usr/share/applications/firefox-esr.desktop", 0},
            QVariantList{"Chromium", "", "/usr/share/applications/chromium.desktop", 0},
            QVariantList{"Web", "", "/usr/share/applications/org.gnome.Epiphany.desktop", 0}};
}

// Maps a kind to the exact type the table must hold. Integer and Unsigned share LongLong, so this
// type cannot tell them apart, and the test of the table adds a check of the sign for Unsigned.
// The switch names every kind and has no default, which lets a compiler warn when a new kind is
// left out.
int typeOf(Kind kind)
{
    switch (kind) {
    case Kind::Bool:
        return QMetaType::Bool;
    case Kind::Integer:
    case Kind::Unsigned:
        return QMetaType::LongLong;
    case Kind::Unsigned64:
        return QMetaType::ULongLong;
    case Kind::Real:
        return QMetaType::Double;
    case Kind::String:
        return QMetaType::QString;
    case Kind::Array:
        return QMetaType::QVariantList;
    case Kind::Dictionary:
        return QMetaType::QVariantMap;
    case Kind::Data:
        return QMetaType::QByteArray;
    }
    return QMetaType::UnknownType;
}

const std::vector<Row> &expectedTable()
{
    // Built at the first call and kept, so the localized texts and the home folder are looked up
    // while a test runs and not during static initialization. Keys are compared letter for letter,
    // so their spelling here has to be exactly that of the table.
    static const std::vector<Row> rows{
        {"Vx5ContinuousSpellChecking", Kind::Bool, false},
        {"Vx6_GrammarChecking", Kind::Bool, false},
        {"Vx5SmartTextEditing", Kind::Bool, false},
        {"Vx6_SmarkLinkEditing", Kind::Bool, false},
        {"Vx6_SmarkQuotesEditing", Kind::Bool, false},
        {"Vx6AutoSpellingCorrection", Kind::Bool, false},
        {"Vx6AutoDataDetection", Kind::Bool, false},
        {"Vx6AutoTextReplacement", Kind::Bool, false},
        {"Vx6SmartDashes", Kind::Bool, false},
        {"Vx5Undo", Kind::Bool, true},
        {"Vx5DontClearUndoWhenSaving", Kind::Bool, true},
        {"Vx5SmoothTextRich", Kind::Bool, true},
        {"Vx5SmoothTextPlain", Kind::Bool, true},
        {"Vx5VerticalScrollUnit", Kind::Integer, 1},
        {"Vx5CursorShape", Kind::Integer, 0},
        {"Vx5ShowDefaultContextMenu", Kind::Bool, true},
        {"Vx5_MarginForDocumentEnd", Kind::Real, 0.25},
        {"Vx6SeparateJpAndEngWithSpace", Kind::Bool, false},
        {"Vx5SwapYenAndBackSlash", Kind::Bool, false},
        {"Vx5BoxPasteType", Kind::Integer, 1},
        {"NSDragAndDropTextDelay", Kind::Integer, 0},
        {"Vx6InsertResizedImage", Kind::Bool, true},
        {"Vx5PlainText", Kind::Bool, false},
        {"Vx5WindowType", Kind::Integer, 0},
        {"Vx7_HoriOrVert", Kind::Bool, false},
        {"Vx5ShowToolBar", Kind::Bool, false},
        {"Vx5ShowRuler", Kind::Bool, false},
        {"Vx5ShowLineNumber", Kind::Bool, false},
        {"Vx6DrawsNumberBackground", Kind::Bool, false},
        {"Vx5LineNumberWidth", Kind::Integer, 24},
        {"Vx5LineNumberUnit", Kind::Integer, 1},
        {"Vx5DocWidthType", Kind::Integer, 0},
        {"Vx5DocWidth", Kind::Integer, 465},
        {"Vx5WordwrappingMode", Kind::Integer, 0},
        {"Vx5ScaleOfView", Kind::Real, 1.0},
        {"Vx5AutoIndent", Kind::Bool, false},
        {"Vx5WrappedIndentFlag", Kind::Bool, false},
        {"Vx5WrappedIndentValue", Kind::Real, 0.0},
        {"Vx5TabWidth", Kind::Real, 28.0},
        {"Vx5_InsertSpacesForTab", Kind::Bool, false},
        {"Vx5LineSpace", Kind::Real, 0.0},
        {"Vx5RichFontName", Kind::String, {}}, // fonts: own test
        {"Vx5RichFontSize", Kind::Real, 12.0},
        {"Vx5PlainFontName", Kind::String, {}},
        {"Vx5PlainFontSize", Kind::Real, 12.0},
        {"Vx5WindowWidth", Kind::Real, 500.0},
        {"Vx5WindowHeight", Kind::Real, 400.0},
        {"Vx5ForegroundColor", Kind::Data, {}}, // colours: own test
        {"Vx5BackgroundColor", Kind::Data, {}},
        {"Vx5LineNumberColor", Kind::Data, {}},
        {"Vx5InvisiblesColor", Kind::Data, {}},
        {"Vx5InsertPointColor", Kind::Data, {}},
        {"Vx5TextSelectionColor", Kind::Data, {}},
        {"Vx5MarkedTextColor", Kind::Data, {}},
        {"Vx5KanjiConversionColor", Kind::Data, {}},
        {"Vx5ShowControlCode", Kind::Bool, false},
        {"Vx5ShowInvisibles", Kind::Integer, 0},
        {"Vx5HeaderString", Kind::Data, {}}, // archives: own test
        {"Vx5FooterString", Kind::Data, {}},
        {"Vx6RuledPaper", Kind::Data, {}},
        {"Vx5NewDocumentNameType", Kind::Integer, 0},
        {"Vx5NonContiguousLayout", Kind::Bool, true},
        {"Vx6ForceNonContiguousLayout", Kind::Bool, true},
        {"Vx6ContiguousLayoutLimit", Kind::Integer, 2},
        {"Vx5PropertyAuthor", Kind::String, ""},
        {"Vx5PropertyCompany", Kind::String, ""},
        {"Vx5PropertyCopyright", Kind::String, ""},
        {"Vx5PropertyTitle", Kind::String, ""},
        {"Vx5PropertySubject", Kind::String, ""},
        {"Vx5PropertyKeywords", Kind::String, ""},
        {"Vx5PropertyComment", Kind::String, ""},
        {"Vx5RulerBaseChar", Kind::String, "0"}, // the English "DefaultRulerChar"
        {"Vx5RulerBaseFontName", Kind::String, {}},
        {"Vx5RulerBaseFontSize", Kind::Real, 12.0},
        {"Vx5SniffEncoding", Kind::Bool, true},
        {"Vx5AlertNonDefaultEncoding", Kind::Bool, true},
        {"Vx5DefaultEncodingValue", Kind::Unsigned, 4}, // UTF-8 on Linux
        {"Vx5DefaultLineEndings", Kind::Unsigned, 3},   // LF on Linux (CR elsewhere)
        {"Vx5EnabledEncodings", Kind::Array, numbers({10, 4, 30, 12, 0x80000001, 8, 21, 3})},
        {"Vx5EnabledSniffers", Kind::Array, numbers({10, 4, 0x80000001, 8, 21, 3})},
        {"Vx5IgnoreRichTextCmd", Kind::Bool, false},
        {"Vx5OpenVx4AsPlainText", Kind::Bool, false},
        {"Vx5OpenSimpleTextAsPlainText", Kind::Bool, false},
        {"Vx5OpenHTMLAsRichText", Kind::Bool, false},
        {"Vx5ConvertYenToBackSlash", Kind::Bool, false},
        {"Vx5ConvertOverlineToTilde", Kind::Bool, false},
        {"Vx5_ConvertFullWidthTidle", Kind::Bool, true},
        {"Vx5WorkaroundArabicBug", Kind::Bool, false},
        {"Vx5ForegroundLayoutToIndex", Kind::Integer, 50000},
        {"Vx5OpenPanelFollowsMainWindow", Kind::Bool, false},
        {"Vx5ShowHiddenFiles", Kind::Bool, false},
        {"Vx5LastSavePanelFolder", Kind::String, ""},
        {"Vx5AlertPlainText", Kind::Bool, true},
        {"Vx5DeleteBackupFile", Kind::Bool, true},
        {"Vx5SaveAsWritable", Kind::Bool, false},
        {"Vx5SaveAsVLQ5Creator", Kind::Bool, false},
        {"Vx5OverwriteReadOnly", Kind::Bool, false},
        {"Vx5AppendTxtExtension", Kind::Bool, true},
        {"Vx5UseOriginalExtension", Kind::Bool, true},
        {"Vx5AttachResourceFork", Kind::Bool, true},
        {"Vx5AttachOtherAttributes", Kind::Bool, true},
        {"Vx5SaveWindowAttributes", Kind::Integer, 7},
        {"Vx5EnableAlwaysSaving", Kind::Bool, false},
        {"Vx5SaveUTF8WithBOM", Kind::Bool, false},
        {"Vx5SaveUTF16LEBEWithBOM", Kind::Bool, false},
        {"Vx6SaveTiffWithCompressed", Kind::Bool, true},
        {"Vx6SaveWhenDocDeselected", Kind::Bool, false},
        {"Vx5AutoSaveMode", Kind::Bool, true},
        {"Vx5AutoSaveInterval", Kind::Integer, 180},
        {"Vx5SaveHTMLDocumentType", Kind::Integer, 0},
        {"Vx5SaveHTMLEncoding", Kind::Unsigned, 4}, // 4 (UTF-8; unsigned)
        {"Vx5SaveHTMLStylingType", Kind::Integer, 0},
        {"Vx5SaveHTMLSpacingType", Kind::Bool, true},
        {"Vx5DefaultHTMLFileName", Kind::String, "index.html"},
        {"Vx5InconmpatibleEncodingColor", Kind::Data, {}},
        {"Vx5MarkInconmpatibleEncoding", Kind::Bool, true},
        {"Vx5ColorInconmpatibleEncoding", Kind::Bool, true},
        {"Vx5ReplaceInconmpatibleEncoding", Kind::Bool, false},
        {"Vx5PrintColorMode", Kind::Integer, 0},
        {"Vx5PrintNumberMode", Kind::Integer, 0},
        {"Vx5PrintInvisibles", Kind::Bool, false},
        {"Vx5PrintHeader", Kind::Bool, true},
        {"Vx5PrintFooter", Kind::Bool, true},
        {"Vx5PrintSyntaxColoring", Kind::Bool, true},
        {"Vx5PrintAutoScaleLimit", Kind::Real, 1.0},
        {"Vx5_PrintWrapLines", Kind::Bool, true},
        {"Vx5RightMarin", Kind::Real, 72.0},
        {"Vx5LeftMargin", Kind::Real, 72.0},
        {"Vx5TopMargin", Kind::Real, 90.0},
        {"Vx5BottomMargin", Kind::Real, 90.0},
        {"Vx5FindOptions", Kind::Integer, 1},
        {"Vx5FindAndSelectOptions", Kind::Integer, 1},
        {"Vx5FindConditions", Kind::Integer, 0},
        {"Vx5RegExpOptions", Kind::Integer, 64}, // ONIG_OPTION_NEGATE_SINGLELINE
        {"Vx5RegExpSyntax", Kind::Integer, 0},
        {"Vx5RegExpEscapeChar", Kind::Integer, 92},
        {"Vx5RecentFindMax", Kind::Integer, 20},
        {"Vx5RecentReplaceMax", Kind::Integer, 20},
        {"Vx5DontShareFindString", Kind::Bool, false},
        {"Vx5ReplaceAllWithoutOpen", Kind::Bool, false},
        {"Vx5ReplaceSaveBackup", Kind::Bool, false},
        {"Vx5SuppressSniffAlerts", Kind::Bool, false},
        {"Vx5SetCursorFindNothing", Kind::Bool, true},
        {"Vx5FindResultFontName", Kind::String, {}},
        {"Vx5FindResultFontSize", Kind::Real, 12.0},
        {"Vx5FindResultSaveType", Kind::Integer, 1},
        {"Vx5MultiReplaceFolder", Kind::String, ""},
        {"Vx5_SearchCurrentDocuments", Kind::Bool, false},
        {"Vx5ToolbarFindMode", Kind::Integer, 0},
        {"Vx6WrapAroundSound", Kind::Bool, true},
        {"Vx6DirectToolbarFind", Kind::Bool, false},
        {"Vx6ExcludeHugeFiles", Kind::Bool, false},
        {"Vx6SizeOfHugeFile", Kind::Integer, 64},
        {"Vx5TrimmigWidth", Kind::Real, 300.0},
        {"Vx5TrimmigUnit", Kind::Integer, 0},
        {"Vx5TrimmWordwarp", Kind::Bool, true},
        {"Vx5TrimmRemoveLF", Kind::Bool, false},
        {"Vx5TrimmAutoIndent", Kind::Bool, true},
        {"Vx5AddPrefix", Kind::Bool, false},
        {"Vx5PrefixAfterIndent", Kind::Bool, false},
        {"Vx5PrefixString", Kind::String, "> "},
        {"Vx5PrefixDefault", Kind::String, "> "},
        {"Vx5SortPosition", Kind::Integer, 0},
        {"Vx5SortUnit", Kind::Integer, 0},
        {"Vx5SortDelimiter", Kind::String, QString("\\t")},
        {"Vx5SortOptions", Kind::Integer, 0},
        {"Vx5HanToZenConvFlag", Kind::Unsigned64, flags(0x9000003E00000000ULL)},
        {"Vx5HanToZenDefaultsFlag", Kind::Unsigned64, flags(0x9000003E00000000ULL)},
        {"Vx5ZenToHanConvFlag", Kind::Unsigned64, flags(0xE0000041FFFFFFFEULL)},
        {"Vx5ZenToHanDefaultsFlag", Kind::Unsigned64, flags(0xE0000041FFFFFFFEULL)},
        {"Vx5DateStampType", Kind::Integer, 0},
        {"Vx5TimeStampType", Kind::Integer, 0},
        {"Vx5TopKinsokuChars", Kind::String, localized("DefaultTopKinsokuChars")},
        {"Vx5EndKinsokuChars", Kind::String, localized("DefaultEndKinsokuChars")},
        {"Vx5BurasagariChars", Kind::String, localized("DefaultBurasagariChars")},
        {"Vx5BunriKinshiChars", Kind::String, localized("DefaultBunrikinshiChars")},
        {"Vx5EndKinsokuOption", Kind::Bool, false},
        {"Vx6AutoCompletion", Kind::Bool, false},
        {"Vx6CompletionStartLen", Kind::Integer, 2},
        {"Vx6CompletionIgnoreCase", Kind::Bool, true},
        {"Vx6CompletionCapitalize", Kind::Bool, true},
        {"Vx6CompletionByWord", Kind::Bool, true},
        {"Vx6InlineCompletion", Kind::Bool, false},
        {"Vx6CompletionDelay", Kind::Real, 0.5},
        {"Vx6CommonCompletionDict", Kind::Dictionary, commonDictionary()},
        {"Vx6GeneralAutoIndexArray", Kind::Array, {}}, // own test
        {"Vx5StartUpMode", Kind::Integer, 0},
        {"Vx5RecentLimits", Kind::Integer, 10},
        {"Vx5RemoteLimits", Kind::Integer, 10},
        {"Vx5OnlineUpdateCheck", Kind::Bool, false},
        {"Vx5LastUpdateCheck", Kind::Real, 0.0},
        {"Vx5OpenSimpleRever", Kind::Bool, false},
        {"Vx5ShowPathNameInTitle", Kind::Bool, false},
        {"Vx5_UseShortcutForWindowMenus", Kind::Bool, false},
        {"Vx5FontCollectionType", Kind::Integer, 0},
        {"Vx6AlwaysShowTabBar", Kind::Bool, false},
        {"Vx6AlwaysOpenWithTab", Kind::Bool, false},
        {"Vx6OpenMultiFilesWithTab", Kind::Bool, false},
        {"Vx6LastFileDrawerPath", Kind::String, QDir::homePath()},
        {"Vx6FDSortType", Kind::Integer, 1},
        {"Vx6FDShowHiddenFiles", Kind::Bool, false},
        {"Vx6OpenWithTabFromDrawer", Kind::Bool, true},
        {"Vx6FDHistoryArrayMax", Kind::Integer, 10},
        {"Vx6ShowFileDrawerAtRight", Kind::Bool, false},
        {"Vx7_EnergySave", Kind::Bool, false},
        {"Vx5HTMLBrowsersArray", Kind::Array, browsers()},
        {"Vx5_CurrentBrowser", Kind::String, "/usr/bin/x-www-browser"},
        {"Vx5UseTempFileForBrowsing", Kind::Bool, true},
        {"Vx5BackgroundBrowsing", Kind::Bool, false},
    };
    return rows;
}

// A key that is missing or holds something other than data gives an empty array here and no
// failure of its own; it shows when the caller unpacks the data.
QByteArray factoryData(const char *key)
{
    return factory::factoryDefaults().value(key).toByteArray();
}

} // namespace

TEST(Vx5FactoryDefaultsTest, TableHoldsEveryKeyWithItsKindAndValue)
{
    const QVariantMap &table = factory::factoryDefaults();
    // Equal counts together with the search for each row's key prove that the table holds no key
    // that is not listed. That works only while no row is listed twice, since a duplicate would
    // make room for an unlisted key.
    ASSERT_EQ(expectedTable().size(), 209u);
    EXPECT_EQ(table.size(), 209);
    for (const Row &row : expectedTable()) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(table.contains(row.key));
        const QVariant value = table.value(row.key);
        // The type is checked apart from the value. A row written as 465 holds an int, while the
        // table has to hold a LongLong, so the comparison of values below cannot also stand for
        // the type.
        EXPECT_EQ(value.typeId(), typeOf(row.kind)) << value.typeName();
        // These are kept in a signed 64-bit number, where a 32-bit value with its top bit set must
        // still be positive: 0x80000001 has to read as 2147483649 and not as -2147483647.
        if (row.kind == Kind::Unsigned) {
            EXPECT_GE(value.toLongLong(), 0);
        }
        if (row.value.isValid()) {
            EXPECT_TRUE(PropertyList::isEqual(value, row.value));
        }
    }
}

// The choice of fonts is tested with a made-up environment, so the result does not depend on the
// fonts of the machine.
TEST(Vx5FactoryDefaultsTest, FontsFollowTheLanguageAndWhatIsInstalled)
{
    struct Case
    {
        QString language;
        bool installed;
        QString rich;
        QString fixed;
    };
    // In English the rich font is the system font either way, and only the fixed font depends on
    // what is installed. In Japanese one font serves for both if it is installed; otherwise each
    // falls back to its own font from the environment, System Sans for rich text and User Mono for
    // fixed.
    const Case cases[] = {
        {"English", true, "System Sans", "Noto Sans Mono CJK JP"},
        {"English", false, "System Sans", "User Mono"},
        {"Japanese", true, "Noto Sans CJK JP", "Noto Sans CJK JP"},
        {"Japanese", false, "System Sans", "User Mono"},
    };
    for (const Case &c : cases) {
        // The first member answers whether a font is installed, here the same for any name; then
        // come the system font and the user's fixed font. The lambda refers to the current case,
        // so the environment must not outlive this round.
        const factory::FontEnvironment environment{[&](const QString &) { return c.installed; },
                                                   "System Sans", "User Mono"};
        const auto fonts = factory::chooseFactoryFonts(c.language, environment);
        EXPECT_EQ(fonts.richFontName, c.rich) << qPrintable(c.language);
        EXPECT_EQ(fonts.fixedFontName, c.fixed) << qPrintable(c.language);
        EXPECT_EQ(fonts.pointSize, 12.0);
    }
}

// Makes the choice again with the real language and the real fonts and compares it with the table,
// since no font name written down here would hold on every machine. Four keys share two fonts:
// find results use the rich font and the ruler uses the fixed one.
TEST(Vx5FactoryDefaultsTest, TableUsesTheFontsOfThisInstallation)
{
    const auto fonts = factory::chooseFactoryFonts(platform::localizedString("Language"),
                                                   factory::installedFontEnvironment());
    const QVariantMap &table = factory::factoryDefaults();
    EXPECT_EQ(table.value("Vx5RichFontName").toString(), fonts.richFontName);
    EXPECT_EQ(table.value("Vx5FindResultFontName").toString(), fonts.richFontName);
    EXPECT_EQ(table.value("Vx5PlainFontName").toString(), fonts.fixedFontName);
    EXPECT_EQ(table.value("Vx5RulerBaseFontName").toString(), fonts.fixedFontName);
    // Two empty names would pass the comparisons above, so they are ruled out here.
    EXPECT_FALSE(fonts.richFontName.isEmpty());
    EXPECT_FALSE(fonts.fixedFontName.isEmpty());
}

TEST(Vx5FactoryDefaultsTest, ColoursAreArchivedWithTheirSpaces)
{
    // Three colours that no real theme is likely to have. A key that gives one of them back holds
    // a reference to a palette role, resolved when it is unpacked; a colour fixed at the time of
    // archiving would show different numbers.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Highlight, QColor(7, 8, 9));
    // Data that cannot be unpacked becomes an invalid QColor, which equals none of the colours
    // expected below, so the comparison fails without a separate check.
    const auto color = [&](const char *key) {
        return platform::ArchivedColor::unarchive(factoryData(key), palette).value_or(QColor());
    };
    const QColor foreground = color("Vx5ForegroundColor");
    // The foreground is kept in CMYK and has to come back in it. All four inks are at full
    // strength and the last 1 is the opacity. QColor compares the colour model as well, so an RGB
    // black would not be equal.
    EXPECT_EQ(foreground.spec(), QColor::Cmyk);
    EXPECT_EQ(foreground, QColor::fromCmykF(1, 1, 1, 1, 1));
    // Five keys rest on three palette roles: Base for the background, Text for the insertion point
    // and the conversion colour, Highlight for the selection and the incompatible characters.
    EXPECT_EQ(color("Vx5BackgroundColor"), QColor(1, 2, 3));
    EXPECT_EQ(color("Vx5InsertPointColor"), QColor(4, 5, 6));
    EXPECT_EQ(color("Vx5KanjiConversionColor"), QColor(4, 5, 6));
    EXPECT_EQ(color("Vx5TextSelectionColor"), QColor(7, 8, 9));
    EXPECT_EQ(color("Vx5InconmpatibleEncodingColor"), QColor(7, 8, 9));
    // Both sides are turned into RGB before they are compared, so these checks are about the shade
    // alone and hold whatever colour model the archive uses.
    EXPECT_EQ(color("Vx5LineNumberColor").toRgb(), QColor::fromRgbF(0.5, 0.5, 0.5).toRgb());
    // The divisor is written as 3.0 because 2 / 3 in whole numbers is 0, which would make the
    // expected colour black.
    EXPECT_EQ(color("Vx5InvisiblesColor").toRgb(),
              QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0).toRgb());
    EXPECT_EQ(color("Vx5MarkedTextColor").toRgb(), QColor(Qt::yellow));
}

TEST(Vx5FactoryDefaultsTest, HeaderFooterAndRuledPaperAreArchived)
{
    using platform::ArchivedParagraphText;
    using platform::TextAlignment;
    // The result may be empty when the data cannot be read, so it is asserted before it is used;
    // the same goes for the footer and the ruled paper.
    const auto header = ArchivedParagraphText::unarchive(factoryData("Vx5HeaderString"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text, "%name");
    // The header keeps the natural alignment and the footer is centred, so the two archives differ
    // in style as well as in text.
    EXPECT_EQ(header->alignment, TextAlignment::Natural);
    EXPECT_EQ(header->writingDirection, platform::WritingDirection::Natural);
    // An empty list means that the archived paragraph brings no tab stops of its own.
    EXPECT_TRUE(header->tabStops.isEmpty());
    const auto footer = ArchivedParagraphText::unarchive(factoryData("Vx5FooterString"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text, "- %page / %total -");
    EXPECT_EQ(footer->alignment, TextAlignment::Center);
    EXPECT_TRUE(footer->tabStops.isEmpty());

    const auto paper = Vx6RuledPaper::unarchive(factoryData("Vx6RuledPaper"));
    ASSERT_TRUE(paper);
    EXPECT_FALSE(paper->drawRuledPaper());
    EXPECT_TRUE(paper->fitToPage());
    // The name is compared with that of a newly made object, so no font has to be named here. The
    // size is given as a number: 14 points, unlike the 12 of the font sizes in the table.
    EXPECT_EQ(paper->baseFontName(), Vx6RuledPaper().baseFontName());
    EXPECT_DOUBLE_EQ(paper->baseFontSize(), 14.0);
}

// Unpacks the two rows that the table test checks only for their kind. Their order counts: the
// chapter row comes first and is bold, the section row follows and is not.
TEST(Vx5FactoryDefaultsTest, AutoIndexRowsComeFromTheStringTable)
{
    const QVariantList rows = factory::factoryDefaults().value("Vx6GeneralAutoIndexArray").toList();
    // Asserted, not merely expected, because rows[0] and rows[1] below would be out of range in a
    // shorter list.
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap chapter = rows[0].toMap();
    const QVariantMap section = rows[1].toMap();
    EXPECT_EQ(chapter.value("Vx6AutoIndexSearchKey"), localized("ChapterSearchExp"));
    EXPECT_EQ(chapter.value("Vx6AutoIndexDispNameKey"), localized("ChapterDispName"));
    EXPECT_EQ(chapter.value("Vx6AutoIndexBoldKey"), true);
    EXPECT_EQ(section.value("Vx6AutoIndexSearchKey"), localized("SectionSearchExp"));
    EXPECT_EQ(section.value("Vx6AutoIndexDispNameKey"), localized("SectionDispName"));
    EXPECT_EQ(section.value("Vx6AutoIndexBoldKey"), false);
    // If both sides fell back to the bare key, the comparisons above would still pass; this line
    // rules that out for the chapter's search expression.
    EXPECT_NE(localized("ChapterSearchExp"), "ChapterSearchExp"); // the table supplies it
}

// The delimiter is stored as the two characters that a user would type for a tab, not as the tab
// character itself. In the source "\\t" stands for these two and "\t" would be a single one, so
// the size is checked before the characters.
TEST(Vx5FactoryDefaultsTest, SortDelimiterIsBackslashAndT)
{
    const QString delimiter = factory::factoryDefaults().value("Vx5SortDelimiter").toString();
    ASSERT_EQ(delimiter.size(), 2);
    EXPECT_EQ(delimiter[0], QChar('\\'));
    EXPECT_EQ(delimiter[1], QChar('t'));
}

TEST(Vx5FactoryDefaultsTest, RegisteredValuesShowThroughAndAreNeverStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vellox X.plist");
    // The file does not exist yet, so whatever is read back from this object can only come from
    // the registered table.
    UserDefaults defaults(path);
    factory::registerFactoryDefaults(defaults);
    EXPECT_EQ(defaults.integerForKey("Vx5DocWidth"), 465);
    // Read as unsigned because the value is above the largest signed 64-bit number.
    EXPECT_EQ(defaults.unsignedIntegerForKey("Vx5ZenToHanConvFlag"), 0xE0000041FFFFFFFEULL);
    // Saving reports success although there is nothing to write, and it leaves no file behind.
    // Factory values written to disk would stay there as if the user had chosen them and would
    // hide a later change of the table.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_FALSE(QFile::exists(path));
}

// Follows one key through the whole rule: unchanged, changed, and set back. The return value tells
// whether the store was touched, so it is false for the first call and true when a value is added
// or taken out.
TEST(Vx5FactoryDefaultsTest, StoreRule)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vellox X.plist");
    UserDefaults defaults(path);
    factory::registerFactoryDefaults(defaults);

    // Equal to the current value: nothing is written.
    EXPECT_FALSE(factory::storeSetting(defaults, "Vx5TabWidth", 28.0));
    // Comparing with 28.0 happens before anything is stored, so an unchanged setting does not even
    // mark the store as needing to be saved.
    EXPECT_FALSE(defaults.hasUnsavedChanges());

    // A new value is stored and saved.
    EXPECT_TRUE(factory::storeSetting(defaults, "Vx5TabWidth", 56.0));
    ASSERT_TRUE(defaults.synchronize());
    // A second object on the same path reads the file afresh, so this shows that 56.0 reached the
    // disk and not only the memory of the first object.
    EXPECT_EQ(UserDefaults(path).persistentDomain().value("Vx5TabWidth").toDouble(), 56.0);

    // Back to the factory value: the key leaves the store and the factory value shows again.
    EXPECT_TRUE(factory::storeSetting(defaults, "Vx5TabWidth", 28.0));
    // Both halves are needed: the user's value is gone, and reading the key still gives 28.0, now
    // from the registered table. A stored 28.0 would read the same but would pin the setting.
    EXPECT_FALSE(defaults.hasUserValue("Vx5TabWidth"));
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 28.0);
    ASSERT_TRUE(defaults.synchronize());
    // The removal has to reach the file too, or the old 56.0 would come back at the next start.
    EXPECT_FALSE(UserDefaults(path).persistentDomain().contains("Vx5TabWidth"));

    // A key without a factory value is simply stored.
    EXPECT_TRUE(factory::storeSetting(defaults, "Vx5MultiFileSearchTargets", QVariantList{"a"}));
    // This key is not among the 209 rows, so there is no factory value that it could be equal to
    // and it stays in the store as a user value.
    EXPECT_TRUE(defaults.hasUserValue("Vx5MultiFileSearchTargets"));
}

// The addresses are compared, not the contents: both calls have to return the same object. The
// other tests keep references to the table and rely on it staying in place.
TEST(Vx5FactoryDefaultsTest, TableIsBuiltOnce)
{
    EXPECT_EQ(&factory::factoryDefaults(), &factory::factoryDefaults());
}

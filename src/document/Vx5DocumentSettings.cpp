/*
 * Builds the starting settings of a document from the user defaults and decodes stored colours.
 * fromDefaults() fills a plain struct key by key and returns it by value, so later changes to a
 * document's copy never reach the defaults. Numbers are narrowed or corrected on the way, and
 * colours pass through colorFromDefaultsValue(), which supplies a fallback where nothing usable is
 * stored.
 */
#include "document/Vx5DocumentSettings.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/ArchivedColor.h"
#include "platform/UserDefaults.h"

QColor colorFromDefaultsValue(const QVariant &value, const QColor &fallback)
{
    // Bytes are tried only as an archived colour. If they do not decode, the fallback is returned
    // at once and they are never read as a colour name.
    if (value.metaType().id() == QMetaType::QByteArray) {
        if (const std::optional<QColor> color =
                platform::ArchivedColor::unarchive(value.toByteArray()))
            return *color;
        return fallback;
    }
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    // Any other type is read as text. A missing value gives an empty string, which is no valid
    // colour name, so it ends at the fallback.
    const QString name = value.toString();
    if (QColor::isValidColorName(name))
        return QColor::fromString(name);
    return fallback;
}

namespace {
// Several switches are stored as floats by older versions: keep the integer part.
int integerPartOf(const platform::UserDefaults &defaults, const QString &key)
{
    // The cast cuts toward zero: 1.0 gives 1, while 0.5 gives 0 and so counts as off for the
    // callers that compare with 0.
    return int(defaults.doubleForKey(key));
}
} // namespace

Vx5DocumentSettings Vx5DocumentSettings::fromDefaults(const platform::UserDefaults &defaults,
                                                      float textPadding, float paperWidth)
{
    Vx5DocumentSettings s;
    s.autoIndent = defaults.boolForKey(settingskey::autoIndent);
    s.docWindowType = int(defaults.integerForKey(settingskey::windowType));
    // A missing key reads as 0, and zero or less becomes 1. The factor must stay above zero
    // because documentAttributes() divides 100 by it.
    s.scaleFactor = float(defaults.doubleForKey(settingskey::scaleOfView));
    if (s.scaleFactor <= 0)
        s.scaleFactor = 1.0f;
    s.printScaleFactor = 1.0f;
    s.docWidthSyncFlag = int(defaults.integerForKey(settingskey::docWidthType));
    // Only the low byte decides: 1 turns it on, 256 has a low byte of 0 and leaves it off.
    s.allowsNonContiguousLayout =
        (defaults.integerForKey(settingskey::nonContiguousLayout) & 0xFF) != 0;
    s.wordWrappingMode = int(defaults.integerForKey(settingskey::wordWrappingMode));
    // The paper width is taken as given. The stored width counts the text alone, so the padding is
    // added for both sides: 500 with a padding of 5 gives 510.
    s.docWidth = s.docWidthSyncFlag == 2
                     ? paperWidth
                     : float(defaults.integerForKey(settingskey::docWidth)) + 2 * textPadding;
    s.plainTextFlag = defaults.boolForKey(settingskey::plainText);
    s.verticalLayoutFlag = defaults.boolForKey(settingskey::verticalLayout);
    s.defaultEncoding = platform::stringEncodingFromNumber(
        quint32(defaults.integerForKey(settingskey::defaultEncodingValue)));
    s.lineEndings = lineEndingFromNumber(defaults.integerForKey(settingskey::defaultLineEndings));
    s.lineNumberWidth = int(defaults.integerForKey(settingskey::lineNumberWidth));
    s.rulerUnit = int(defaults.integerForKey(settingskey::rulerUnit));
    s.rulerVisible = defaults.boolForKey(settingskey::showRuler);
    s.lineNumberVisible = defaults.boolForKey(settingskey::showLineNumber);
    s.lineNumberUnit = int(defaults.integerForKey(settingskey::lineNumberUnit));
    s.showsControlCharacters = defaults.boolForKey(settingskey::showControlCharacters);
    s.showsInvisibles = int(defaults.integerForKey(settingskey::showInvisibles));
    // Header, footer and ruled paper stay undecoded variants; archivedValue() later lets only
    // non-empty byte arrays into a file's record.
    s.headerString = defaults.object(settingskey::headerString);
    s.footerString = defaults.object(settingskey::footerString);
    s.tabWidth = float(defaults.doubleForKey(settingskey::tabWidth));
    s.spacesForTab = integerPartOf(defaults, settingskey::insertSpacesForTab) != 0;
    s.lineSpace = float(defaults.doubleForKey(settingskey::lineSpacing));
    s.smartSeparateJpAndEngFlag =
        integerPartOf(defaults, settingskey::separateJpAndEngWithSpace) != 0;
    // Not a user default: a document starts editable until a file's record marks it read-only.
    s.editable = true;
    s.hyphenationFactor = 0;
    // Each colour has its own fallback, so with nothing stored the text is black on white.
    s.foreColor = colorFromDefaultsValue(defaults.object(settingskey::foregroundColor), Qt::black);
    s.backColor = colorFromDefaultsValue(defaults.object(settingskey::backgroundColor), Qt::white);
    s.numberColor = colorFromDefaultsValue(defaults.object(settingskey::lineNumberColor), Qt::gray);
    s.markColor =
        colorFromDefaultsValue(defaults.object(settingskey::invisiblesColor), Qt::lightGray);
    s.insertPointColor =
        colorFromDefaultsValue(defaults.object(settingskey::insertPointColor), Qt::black);
    s.selectionColor = colorFromDefaultsValue(defaults.object(settingskey::textSelectionColor),
                                              QColor(0xb5, 0xd5, 0xff));
    s.wrappedLineIndentFlag = defaults.boolForKey(settingskey::wrappedIndentFlag);
    s.wrappedLineIndentValue = qint8(integerPartOf(defaults, settingskey::wrappedIndentValue));
    s.ruledPaper = defaults.object(settingskey::ruledPaper);
    s.author = defaults.stringForKey(settingskey::propertyAuthor);
    s.copyright = defaults.stringForKey(settingskey::propertyCopyright);
    s.company = defaults.stringForKey(settingskey::propertyCompany);
    s.title = defaults.stringForKey(settingskey::propertyTitle);
    s.subject = defaults.stringForKey(settingskey::propertySubject);
    s.comment = defaults.stringForKey(settingskey::propertyComment);
    s.keywords = defaults.stringForKey(settingskey::propertyKeywords);
    return s;
}

/*
 * Turns the saved HTML export preferences into the writer's options. The preferences are read on
 * each call and translated into a list of excluded names, which is stored beside the encoding and
 * the indentation.
 */
#include "fileio/rich/HtmlExportOptions.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

QStringList HtmlExportOptions::excludedElements(int documentType, int stylingType, bool keepSpacing)
{
    QStringList excluded;
    // The two tests overlap: type 0 excludes both XML and the presentational elements, type 1 only
    // XML, type 2 only the presentational elements, and type 3 neither.
    if (documentType == 0 || documentType == 1)
        excluded << QStringLiteral("XML");
    if (documentType == 0 || documentType == 2)
        excluded << QStringLiteral("APPLET") << QStringLiteral("BASEFONT")
                 << QStringLiteral("CENTER") << QStringLiteral("DIR") << QStringLiteral("FONT")
                 << QStringLiteral("ISINDEX") << QStringLiteral("MENU") << QStringLiteral("S")
                 << QStringLiteral("STRIKE") << QStringLiteral("U");
    // Styling type 2 passes both tests, so it excludes STYLE as well as SPAN.
    if (stylingType != 0)
        excluded << QStringLiteral("STYLE");
    if (stylingType == 2)
        excluded << QStringLiteral("SPAN");
    if (!keepSpacing)
        excluded << QStringLiteral("Apple-converted-space") << QStringLiteral("Apple-converted-tab")
                 << QStringLiteral("Apple-interchange-newline");
    return excluded;
}

void HtmlExportOptions::setHTMLDocumentAttributes(QVariantMap &attributes,
                                                  const platform::UserDefaults &defaults)
{
    // Inserting replaces any values already held under these keys, while other attributes in the
    // map are kept.
    attributes.insert(
        ExcludedElementsKey,
        excludedElements(int(defaults.integerForKey(settingskey::saveHtmlDocumentType)),
                         int(defaults.integerForKey(settingskey::saveHtmlStylingType)),
                         defaults.boolForKey(settingskey::saveHtmlSpacingType)));
    attributes.insert(CharacterEncodingKey,
                      defaults.unsignedIntegerForKey(settingskey::saveHtmlEncoding));
    attributes.insert(PrefixSpacesKey, 2);
}

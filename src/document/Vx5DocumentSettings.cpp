#include "document/Vx5DocumentSettings.h"

#include "platform/ArchivedColor.h"
#include "platform/UserDefaults.h"

QColor colorFromDefaultsValue(const QVariant &value, const QColor &fallback)
{
    if (value.metaType().id() == QMetaType::QByteArray) {
        if (const std::optional<QColor> color = platform::ArchivedColor::unarchive(value.toByteArray()))
            return *color;
        return fallback;
    }
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    const QString name = value.toString();
    if (QColor::isValidColorName(name))
        return QColor::fromString(name);
    return fallback;
}

namespace {
// Several switches are stored as floats by older versions: keep the integer part.
int integerPartOf(const platform::UserDefaults &defaults, const QString &key)
{
    return int(defaults.doubleForKey(key));
}
} // namespace

Vx5DocumentSettings Vx5DocumentSettings::fromDefaults(const platform::UserDefaults &defaults,
                                                      float textPadding, float paperWidth)
{
    Vx5DocumentSettings s;
    s.autoIndent = defaults.boolForKey(QStringLiteral("Vx5AutoIndent"));
    s.docWindowType = int(defaults.integerForKey(QStringLiteral("Vx5WindowType")));
    s.scaleFactor = float(defaults.doubleForKey(QStringLiteral("Vx5ScaleOfView")));
    if (s.scaleFactor <= 0)
        s.scaleFactor = 1.0f;
    s.printScaleFactor = 1.0f;
    s.docWidthSyncFlag = int(defaults.integerForKey(QStringLiteral("Vx5DocWidthType")));
    s.allowsNonContiguousLayout =
        (defaults.integerForKey(QStringLiteral("Vx5NonContiguousLayout")) & 0xFF) != 0;
    s.wordWrappingMode = int(defaults.integerForKey(QStringLiteral("Vx5WordwrappingMode")));
    s.docWidth = s.docWidthSyncFlag == 2
                     ? paperWidth
                     : float(defaults.integerForKey(QStringLiteral("Vx5DocWidth"))) +
                           2 * textPadding;
    s.plainTextFlag = defaults.boolForKey(QStringLiteral("Vx5PlainText"));
    s.verticalLayoutFlag = defaults.boolForKey(QStringLiteral("Vx7_HoriOrVert"));
    s.defaultEncoding = quint32(defaults.integerForKey(QStringLiteral("Vx5DefaultEncodingValue")));
    s.lineEndings = quint32(defaults.integerForKey(QStringLiteral("Vx5DefaultLineEndings")));
    s.lineNumberWidth = int(defaults.integerForKey(QStringLiteral("Vx5LineNumberWidth")));
    s.rulerUnit = int(defaults.integerForKey(QStringLiteral("Vx5RulerUnit")));
    s.rulerVisible = defaults.boolForKey(QStringLiteral("Vx5ShowRuler"));
    s.lineNumberVisible = defaults.boolForKey(QStringLiteral("Vx5ShowLineNumber"));
    s.lineNumberUnit = int(defaults.integerForKey(QStringLiteral("Vx5LineNumberUnit")));
    s.showsControlCharacters = defaults.boolForKey(QStringLiteral("Vx5ShowControlCode"));
    s.showsInvisibles = int(defaults.integerForKey(QStringLiteral("Vx5ShowInvisibles")));
    s.headerString = defaults.object(QStringLiteral("Vx5HeaderString"));
    s.footerString = defaults.object(QStringLiteral("Vx5FooterString"));
    s.tabWidth = float(defaults.doubleForKey(QStringLiteral("Vx5TabWidth")));
    s.spacesForTab = integerPartOf(defaults, QStringLiteral("Vx5_InsertSpacesForTab")) != 0;
    s.lineSpace = float(defaults.doubleForKey(QStringLiteral("Vx5LineSpace")));
    s.smartSeparateJpAndEngFlag =
        integerPartOf(defaults, QStringLiteral("Vx6SeparateJpAndEngWithSpace")) != 0;
    s.editable = true;
    s.hyphenationFactor = 0;
    s.foreColor = colorFromDefaultsValue(defaults.object(QStringLiteral("Vx5ForegroundColor")),
                                         Qt::black);
    s.backColor = colorFromDefaultsValue(defaults.object(QStringLiteral("Vx5BackgroundColor")),
                                         Qt::white);
    s.numberColor = colorFromDefaultsValue(defaults.object(QStringLiteral("Vx5LineNumberColor")),
                                           Qt::gray);
    s.markColor = colorFromDefaultsValue(defaults.object(QStringLiteral("Vx5InvisiblesColor")),
                                         Qt::lightGray);
    s.insertPointColor =
        colorFromDefaultsValue(defaults.object(QStringLiteral("Vx5InsertPointColor")), Qt::black);
    s.selectionColor = colorFromDefaultsValue(
        defaults.object(QStringLiteral("Vx5TextSelectionColor")), QColor(0xb5, 0xd5, 0xff));
    s.wrappedLineIndentFlag = defaults.boolForKey(QStringLiteral("Vx5WrappedIndentFlag"));
    s.wrappedLineIndentValue =
        qint8(integerPartOf(defaults, QStringLiteral("Vx5WrappedIndentValue")));
    s.ruledPaper = defaults.object(QStringLiteral("Vx6RuledPaper"));
    s.author = defaults.stringForKey(QStringLiteral("Vx5PropertyAuthor"));
    s.copyright = defaults.stringForKey(QStringLiteral("Vx5PropertyCopyright"));
    s.company = defaults.stringForKey(QStringLiteral("Vx5PropertyCompany"));
    s.title = defaults.stringForKey(QStringLiteral("Vx5PropertyTitle"));
    s.subject = defaults.stringForKey(QStringLiteral("Vx5PropertySubject"));
    s.comment = defaults.stringForKey(QStringLiteral("Vx5PropertyComment"));
    s.keywords = defaults.stringForKey(QStringLiteral("Vx5PropertyKeywords"));
    return s;
}

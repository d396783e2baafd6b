/*
 * Reads the style of the first character out of clipboard data. The size, colour and name queries
 * all rest on firstCharacterAttributes, which parses the data anew on each call, so nothing is
 * kept between them.
 */
#include "fontscout/ClipboardStyle.h"

#include "fileio/rich/HtmlReader.h"
#include "fileio/rich/RtfDocumentReader.h"
#include "platform/text/LayoutManager.h"

#include <QColor>
#include <QFont>
#include <QMimeData>

namespace clipboardstyle {

namespace {

std::optional<platform::Attributes> firstOf(const rich::RichReadOutcome &outcome)
{
    // The length is tested first because an empty text has no character 0 to ask for attributes.
    if (!outcome.ok || outcome.document.text.length() == 0)
        return std::nullopt;
    return outcome.document.text.attributesAt(0);
}

std::optional<QFont> fontOf(const QMimeData *data)
{
    const auto attributes = firstCharacterAttributes(data);
    if (!attributes)
        return std::nullopt;
    const QVariant font = attributes->value(platform::FontAttributeName);
    if (font.typeId() != QMetaType::QFont)
        return std::nullopt;
    return font.value<QFont>();
}

int componentOf(float fraction)
{
    // The fraction is held to 0–1 before scaling, and the result is truncated: 0.5 gives 32767,
    // 1.0 gives 65535.
    return static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * 65535.0f);
}

} // namespace

std::optional<platform::Attributes> firstCharacterAttributes(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    for (const QString &type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        if (!data->hasFormat(type))
            continue;
        rtf::RtfDocumentReader reader(data->data(type));
        // RTF that fails to parse or has no characters does not end the search: the other RTF type
        // is tried next, then the HTML.
        if (auto attributes = firstOf(reader.read()))
            return attributes;
    }
    if (data->hasFormat(QStringLiteral("text/html")))
        return firstOf(HtmlReader::read(data->data(QStringLiteral("text/html")), {}));
    return std::nullopt;
}

int characterSize(const QMimeData *data)
{
    const auto font = fontOf(data);
    // A QFont sized in pixels reports a point size of -1, which becomes 0 here. A size of 11.5
    // gives 11.
    return font && font->pointSizeF() > 0 ? static_cast<int>(font->pointSizeF()) : 0;
}

QVariant characterColor(const QMimeData *data)
{
    const auto attributes = firstCharacterAttributes(data);
    if (!attributes)
        return {};
    // Any colour model counts: it is read through its RGB equivalent.
    const QColor color = attributes->value(platform::ForegroundColorAttributeName).value<QColor>();
    // A missing colour is reported as black, which keeps it distinct from the invalid QVariant for
    // no rich text at all.
    if (!color.isValid())
        return QVariantList{0, 0, 0};
    const QColor rgb = color.toRgb();
    return QVariantList{componentOf(rgb.redF()), componentOf(rgb.greenF()),
                        componentOf(rgb.blueF())};
}

QString fontName(const QMimeData *data)
{
    const auto font = fontOf(data);
    return font ? font->family() : QString();
}

} // namespace clipboardstyle

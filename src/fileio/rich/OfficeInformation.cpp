/*
 * Maps document information between XML child elements and a variant map, driven in both
 * directions by the caller's list of name pairs. Several element names may share one key, and the
 * order of the list then decides which is used. Reading looks children up without their prefix,
 * while writing emits the name with its prefix and leaves declaring the namespaces to the caller.
 */
#include "fileio/rich/OfficeInformation.h"

#include "fileio/rich/OfficeXml.h"

#include <QDateTime>

#include <cstring>

namespace rich::office {

namespace {
bool isTime(const char *key)
{
    return std::strcmp(key, "CreationTime") == 0 || std::strcmp(key, "ModificationTime") == 0;
}

const char *localPart(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}
} // namespace

void readInformation(const pugi::xml_node &element, const InformationNames &names,
                     QVariantMap &attributes)
{
    for (const auto &[name, key] : names) {
        const pugi::xml_node node = xml::child(element, localPart(name));
        const QString value = xml::text(node).trimmed();
        // Values already in the map are kept, so the first usable element for a key wins. A time
        // that fails to parse inserts nothing and leaves the key open to a later name.
        if (value.isEmpty() || attributes.contains(QLatin1String(key)))
            continue;
        if (isTime(key)) {
            const QDateTime time = QDateTime::fromString(value, Qt::ISODate);
            if (time.isValid())
                attributes.insert(QLatin1String(key), time);
        } else {
            attributes.insert(QLatin1String(key), value);
        }
    }
}

QString informationElements(const QVariantMap &attributes, const InformationNames &names)
{
    QString xml;
    QVariantMap written;
    for (const auto &[name, key] : names) {
        const QVariant value = attributes.value(QLatin1String(key));
        if (!value.isValid() || written.contains(QLatin1String(key)))
            continue;
        // Marked before the text is checked, so a key with empty text is not tried again under
        // another name.
        written.insert(QLatin1String(key), true);
        // A value that is no date gives an invalid QDateTime, whose text is empty, and is skipped
        // below.
        const QString text =
            isTime(key) ? value.toDateTime().toUTC().toString(Qt::ISODate) : value.toString();
        if (text.isEmpty())
            continue;
        const QString element = QLatin1String(name);
        const QString extra = std::strncmp(name, "dcterms:", 8) == 0
                                  ? QStringLiteral(" xsi:type=\"dcterms:W3CDTF\"")
                                  : QString();
        // The three-argument arg replaces all places in one pass, so a "%1" inside the value stays
        // as it is.
        xml += QStringLiteral("<%1%2>%3</%1>").arg(element, extra, xml::escaped(text));
    }
    return xml;
}

} // namespace rich::office

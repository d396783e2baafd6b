/*
 * Converts between a Cocoa encoding and the text of a file attribute, and reads or writes that
 * attribute. Writing joins the IANA name and the Core Foundation number with a semicolon; reading
 * goes by the number and uses the name only when there is no semicolon. Failures on reading come
 * out as -1, so a caller cannot tell a missing attribute from a malformed one.
 */
#include "fileio/TextEncodingAttribute.h"

#include "fileio/AttributeAdapter.h"
#include "fileio/EncodingAdapter.h"
#include "platform/ExtendedAttributes.h"

namespace {

const char *const attributeName = platform::ExtendedAttributes::TextEncodingName;

// Needed because the number conversion alone would also take a leading plus sign; an empty text is
// no number.
bool isAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar unit : text) {
        if (unit < u'0' || unit > u'9')
            return false;
    }
    return true;
}

} // namespace

QString textEncodingAttributeValue(platform::StringEncoding cocoaEncoding)
{
    const quint32 cf = numberOf(encodings::cfFromCocoa(cocoaEncoding));
    QString name = encodings::ianaName(cocoaEncoding);
    return name + u';' + QString::number(cf);
}

qint64 encodingFromTextEncodingAttributeValue(const QString &value)
{
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon < 0) {
        // Only a name: take it when we know it.
        const platform::StringEncoding named = encodings::encodingFromIANAName(value.trimmed());
        return named == platform::NoEncoding ? -1 : qint64(named);
    }
    const QStringView number = QStringView(value).mid(semicolon + 1).trimmed();
    if (!isAllDigits(number) || number.size() > 10)
        return -1;
    const quint64 cf = number.toULongLong();
    // Ten digits can exceed 32 bits, as 9999999999 does, so the limit is checked on the 64-bit
    // value before it is narrowed.
    if (cf >= platform::numberOf(platform::CFStringEncoding(platform::NoEncoding)))
        return -1;
    const platform::StringEncoding cocoa =
        encodings::cocoaFromCF(platform::cfStringEncodingFromNumber(quint32(cf)));
    return encodings::isKnown(cocoa) ? qint64(cocoa) : -1;
}

qint64 encodingAtPath(const QString &path, bool traverseLink)
{
    const auto value = attributes::read(path, attributeName, traverseLink);
    if (!value)
        return -1;
    return encodingFromTextEncodingAttributeValue(QString::fromUtf8(*value));
}

bool setEncoding(platform::StringEncoding cocoaEncoding, const QString &path, bool traverseLink)
{
    return attributes::write(path, attributeName,
                             textEncodingAttributeValue(cocoaEncoding).toUtf8(), traverseLink);
}

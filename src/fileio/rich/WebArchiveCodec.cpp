/*
 * Converts between rich text and a property list that holds an HTML page and the resources it
 * uses. Reading goes from the list to typed dictionaries, to WebResource values, to decoded HTML
 * and then to text; writing takes the same way back and ends in a binary list. The helpers turn
 * entries of an unexpected type into empty values, so a malformed archive is judged by what is
 * left of it.
 */
#include "fileio/rich/WebArchiveCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/WebArchiveHtml.h"
#include "platform/PropertyList.h"

#include <QStringDecoder>

namespace rich {

namespace {
// Written as the page's address, and assumed on reading when the archive gives none.
const QString MainUrl = QStringLiteral("file:///index.html");

QString stringOf(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Data over the size limit comes back empty, just like a missing entry, so callers cannot tell the
// two apart.
QByteArray dataOf(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().size() > MaximumEntrySize)
        return {};
    return value.toByteArray();
}

QVariantMap dictionaryOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

WebResource resourceOf(const QVariantMap &dictionary)
{
    return {stringOf(dictionary, QStringLiteral("WebResourceURL")),
            stringOf(dictionary, QStringLiteral("WebResourceMIMEType")),
            dataOf(dictionary, QStringLiteral("WebResourceData"))};
}

// A missing encoding name means UTF-8, and so does one the decoder does not know, so there is a
// decoder in either case. Bytes that do not fit the encoding become replacement characters instead
// of stopping the read.
QString decoded(const QByteArray &data, const QString &encodingName)
{
    const QByteArray name = encodingName.isEmpty() ? QByteArray("UTF-8") : encodingName.toLatin1();
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(data);
}

QVariantMap resourceDictionary(const WebResource &resource, bool main)
{
    QVariantMap dictionary{{QStringLiteral("WebResourceData"), resource.data},
                           {QStringLiteral("WebResourceMIMEType"), resource.mimeType},
                           {QStringLiteral("WebResourceURL"), resource.url}};
    if (main) {
        dictionary.insert(QStringLiteral("WebResourceFrameName"), QString());
        // Must agree with write(), which encodes the page with toUtf8(); read() picks its decoder
        // by this entry.
        dictionary.insert(QStringLiteral("WebResourceTextEncodingName"), QStringLiteral("UTF-8"));
    }
    return dictionary;
}
} // namespace

int WebArchiveCodec::documentType() const
{
    return DocumentTypeWebArchive;
}

// Through the guarded property-list reader: an archive comes from anywhere, and libplist alone
// recurses without bound and asserts on some strings.
RichReadOutcome WebArchiveCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    RichReadOutcome outcome;
    const platform::PropertyListReadResult plist = platform::PropertyList::fromData(contents);
    // The value is dereferenced only if parsing succeeded. After a failure root and main are both
    // empty, so the parse error has to be tested before the empty main resource, or a damaged list
    // would be reported as one without a page.
    const QVariantMap root = plist ? dictionaryOf(*plist.value) : QVariantMap();
    const QVariantMap main = dictionaryOf(root.value(QStringLiteral("WebMainResource")));
    if (!plist) {
        outcome.fault =
            QStringLiteral("The web archive's property list cannot be read: %1.").arg(plist.error);
        return outcome;
    }
    if (main.isEmpty()) {
        // Also reached when the root or the main resource is not a dictionary, since
        // dictionaryOf() makes both empty.
        outcome.fault = QStringLiteral("The file is no web archive: it names no main resource.");
        return outcome;
    }
    const WebResource mainResource = resourceOf(main);
    QList<WebResource> resources;
    for (const QVariant &item : root.value(QStringLiteral("WebSubresources")).toList()) {
        // Entries that are no dictionaries are passed over, and a missing list gives no resources;
        // neither fails the read.
        if (item.typeId() == QMetaType::QVariantMap)
            resources.append(resourceOf(item.toMap()));
    }
    const QString html =
        decoded(mainResource.data, stringOf(main, QStringLiteral("WebResourceTextEncodingName")));
    QString title;
    bool lossy = false;
    DocumentPictures pictures;
    outcome.document.text =
        WebArchiveHtml::read(html, mainResource.url.isEmpty() ? MainUrl : mainResource.url,
                             resources, pictures, &title, &lossy);
    // Has to follow the HTML read, which is handed the same pictures object to work with.
    pictures.reportInto(outcome);
    QVariantMap &attributes = outcome.document.documentAttributes;
    if (!title.isEmpty())
        attributes.insert(QStringLiteral("Title"), title);
    // Marks a document that lost something in the conversion; without a loss the key is absent,
    // not zero.
    if (lossy)
        attributes.insert(QStringLiteral("Converted"), -1);
    attributes.insert(QStringLiteral("DocumentType"), DocumentFormat::WebArchive);
    // From here on the read succeeds, even if the page was empty: an empty main dictionary is
    // refused above, empty page data is not.
    outcome.ok = true;
    return outcome;
}

RichWriteOutcome WebArchiveCodec::write(const RichDocument &document, const QVariantMap &) const
{
    QList<WebResource> pictures;
    // Writing the HTML also fills the picture list, so it comes before the subresources are put
    // together.
    const QString html = WebArchiveHtml::write(document.text, MainUrl, &pictures);
    QVariantMap root{
        {QStringLiteral("WebMainResource"),
         resourceDictionary({MainUrl, QStringLiteral("text/html"), html.toUtf8()}, true)}};
    // Without pictures the key is left out, which read() takes the same way as an empty list.
    if (!pictures.isEmpty()) {
        QVariantList array;
        for (const WebResource &picture : pictures)
            array.append(resourceDictionary(picture, false));
        root.insert(QStringLiteral("WebSubresources"), array);
    }
    RichWriteOutcome outcome;
    // No value means the list could not be serialized; the outcome then carries a fault and no
    // contents.
    const std::optional<QByteArray> bytes =
        platform::PropertyList::toData(root, platform::PropertyListFormat::Binary);
    outcome.ok = bytes.has_value();
    if (outcome.ok)
        outcome.contents = *bytes;
    else
        outcome.fault = QStringLiteral("The web archive could not be made.");
    return outcome;
}

} // namespace rich

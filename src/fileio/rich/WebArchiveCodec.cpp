#include "fileio/rich/WebArchiveCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/WebArchiveHtml.h"

#include <QStringDecoder>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace rich {

namespace {
const QString MainUrl = QStringLiteral("file:///index.html");

struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

QString stringOf(plist_t dictionary, const char *key)
{
    const plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    char *value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

QByteArray dataOf(plist_t dictionary, const char *key)
{
    const plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_DATA)
        return {};
    char *value = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &value, &length);
    QByteArray data;
    if (value && length <= uint64_t(MaximumEntrySize))
        data = QByteArray(value, qsizetype(length));
    std::free(value);
    return data;
}

WebResource resourceOf(plist_t dictionary)
{
    return {stringOf(dictionary, "WebResourceURL"), stringOf(dictionary, "WebResourceMIMEType"),
            dataOf(dictionary, "WebResourceData")};
}

QString decoded(const QByteArray &data, const QString &encodingName)
{
    const QByteArray name = encodingName.isEmpty() ? QByteArray("UTF-8") : encodingName.toLatin1();
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(data);
}

plist_t resourcePlist(const WebResource &resource, bool main)
{
    plist_t dictionary = plist_new_dict();
    plist_dict_set_item(dictionary, "WebResourceData",
                        plist_new_data(resource.data.constData(), uint64_t(resource.data.size())));
    if (main) {
        plist_dict_set_item(dictionary, "WebResourceFrameName", plist_new_string(""));
        plist_dict_set_item(dictionary, "WebResourceTextEncodingName", plist_new_string("UTF-8"));
    }
    plist_dict_set_item(dictionary, "WebResourceMIMEType",
                        plist_new_string(resource.mimeType.toUtf8().constData()));
    plist_dict_set_item(dictionary, "WebResourceURL",
                        plist_new_string(resource.url.toUtf8().constData()));
    return dictionary;
}
} // namespace

int WebArchiveCodec::documentType() const
{
    return DocumentTypeWebArchive;
}

RichReadOutcome WebArchiveCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    RichReadOutcome outcome;
    plist_t rootNode = nullptr;
    if (contents.startsWith("bplist00"))
        plist_from_bin(contents.constData(), uint32_t(contents.size()), &rootNode);
    const Plist root(rootNode);
    const plist_t main = root && plist_get_node_type(root.get()) == PLIST_DICT
                             ? plist_dict_get_item(root.get(), "WebMainResource")
                             : nullptr;
    if (!main || plist_get_node_type(main) != PLIST_DICT) {
        outcome.fault = QStringLiteral("The file is no web archive, or its property list is damaged.");
        return outcome;
    }
    const WebResource mainResource = resourceOf(main);
    QList<WebResource> resources;
    const plist_t subresources = plist_dict_get_item(root.get(), "WebSubresources");
    if (subresources && plist_get_node_type(subresources) == PLIST_ARRAY) {
        const uint32_t count = plist_array_get_size(subresources);
        for (uint32_t i = 0; i < count; ++i) {
            const plist_t item = plist_array_get_item(subresources, i);
            if (item && plist_get_node_type(item) == PLIST_DICT)
                resources.append(resourceOf(item));
        }
    }
    const QString html = decoded(mainResource.data, stringOf(main, "WebResourceTextEncodingName"));
    QString title;
    bool lossy = false;
    outcome.document.text = WebArchiveHtml::read(
        html, mainResource.url.isEmpty() ? MainUrl : mainResource.url, resources, &title, &lossy);
    QVariantMap &attributes = outcome.document.documentAttributes;
    if (!title.isEmpty())
        attributes.insert(QStringLiteral("Title"), title);
    if (lossy)
        attributes.insert(QStringLiteral("Converted"), -1);
    attributes.insert(QStringLiteral("DocumentType"), DocumentFormat::WebArchive);
    outcome.ok = true;
    return outcome;
}

RichWriteOutcome WebArchiveCodec::write(const RichDocument &document, const QVariantMap &) const
{
    QList<WebResource> pictures;
    const QString html = WebArchiveHtml::write(document.text, MainUrl, &pictures);
    const Plist root(plist_new_dict());
    plist_dict_set_item(root.get(), "WebMainResource",
                        resourcePlist({MainUrl, QStringLiteral("text/html"), html.toUtf8()}, true));
    if (!pictures.isEmpty()) {
        plist_t array = plist_new_array();
        for (const WebResource &picture : pictures)
            plist_array_append_item(array, resourcePlist(picture, false));
        plist_dict_set_item(root.get(), "WebSubresources", array);
    }
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    RichWriteOutcome outcome;
    outcome.ok = bytes && length > 0;
    if (outcome.ok)
        outcome.contents = QByteArray(bytes, qsizetype(length));
    else
        outcome.fault = QStringLiteral("The web archive could not be made.");
    plist_to_bin_free(bytes);
    return outcome;
}

} // namespace rich

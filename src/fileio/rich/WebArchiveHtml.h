// The HTML of a web archive's main resource and attributed text, in both directions, through
// Qt's text document. Pictures come only from the archive's own resources: nothing is fetched
// from the network or read from disk.
#pragma once

#include "fileio/rich/DocumentPictures.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rich {

struct WebResource
{
    QString url;
    QString mimeType;
    QByteArray data;
};

class WebArchiveHtml
{
public:
    // Sets lossy when something could not be carried over (a picture the archive lacks).
    // Each resource becomes one attachment shared by all its uses.
    static platform::AttributedString read(const QString &html, const QString &baseUrl,
                                           const QList<WebResource> &resources,
                                           DocumentPictures &pictures, QString *title, bool *lossy);
    // The HTML and the pictures it names, each as a resource beside baseUrl.
    static QString write(const platform::AttributedString &text, const QString &baseUrl,
                         QList<WebResource> *pictures);
};

} // namespace rich

// Writes attributed text as the paragraphs of a Word body (w:p elements), for docx and Word
// XML; the package around it says how links and pictures are written.
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/RichTextAttributes.h"

#include <QUrl>

#include <functional>

namespace rich {

class WordprocessingWriter
{
public:
    struct Package
    {
        // The element opening a link to url, and the one closing it.
        std::function<QString(const QUrl &url)> linkStart;
        QString linkEnd;
        // The run content of a picture shown at size (points); empty when the package cannot
        // hold it.
        std::function<QString(const platform::TextAttachment &picture, QSizeF size)> picture;
    };

    explicit WordprocessingWriter(Package package) : m_package(std::move(package)) {}
    // The w:p elements of the text; dropped tells whether something was left out.
    QString paragraphs(const platform::AttributedString &text, bool *dropped = nullptr) const;

    // The w:rPr of character attributes (empty when there is nothing to say).
    static QString runProperties(const platform::Attributes &attributes);
    // The w:sectPr of the page size and margins among the document attributes.
    static QString sectionProperties(const QVariantMap &attributes);
    // The size a picture is shown at, in points.
    static QSizeF shownSize(const platform::TextAttachment &attachment);

private:
    QString runContent(QStringView text, const platform::Attributes &attributes,
                       bool *dropped) const;
    Package m_package;
};

} // namespace rich

// Attributed text as an archive ("AttributedText" record): the characters and their runs, each
// run holding the attributes the text system knows (font, colours, paragraph style, underline,
// strike, super/subscript, baseline offset, URL links, attachments). The form rich text takes
// on the clipboard and in drags between documents of this editor.
//
// Values of other types (bookmark links, anchors) are not archived here: they belong to the
// layers above. Reading takes untrusted data: every count, size and range is checked, and a
// damaged archive answers a fault, never a partial text.
#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class AttributedTextArchive
{
public:
    static QByteArray archive(const AttributedString &text);
    // Empty, with fault saying why, for data that is not a sound archived attributed text.
    static std::optional<AttributedString> unarchive(const QByteArray &data,
                                                     QString *fault = nullptr);

    // Bounds an archive read from elsewhere must keep.
    static constexpr qsizetype MaximumLength = 64 << 20;          // characters
    static constexpr qsizetype MaximumAttachmentSize = 256 << 20; // bytes of one attachment
};

} // namespace platform

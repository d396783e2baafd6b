// The editor's older own format: plain text in the data fork (normally Mac Japanese with CR line
// endings), its encoding, styles, pictures and paragraph formats in the resource fork. Also the
// text of text clippings, whose forks hold RTF, UTF-16 or plain text. Both fall back to plain
// text whenever the fork does not say more.
#pragma once

#include "fileio/Vx5FormatReaders.h"
#include "platform/ResourceFile.h"

#include <optional>

class OldFormatReader
{
public:
    static LegacyRead loadOldVelloxRepresentation(const LegacyRequest &request);
    static LegacyRead loadTextClipping(const LegacyRequest &request);
    // A clipping's text from its fork already read.
    static LegacyRead readClippingFork(const LegacyRequest &request,
                                       const platform::ResourceFile &fork);

    // The older-format reader over a fork already read (a clipping hands its own).
    static LegacyRead readWithFork(const LegacyRequest &request,
                                   const platform::ResourceFile &fork);
    // Pictures wider than the document are shown scaled down to its width, keeping their shape.
    static void fitPicturesToWidth(platform::AttributedString &text, qreal width);
    // The file's fork; nullopt when it has none or it cannot be read.
    static std::optional<platform::ResourceFile> openResourceFork(const QString &path);
};

// Writes attributed text without a window (Save Selection's chains, replace in closed files):
// formats that are not written over the file they came from go to a new file beside it named
// with "Replaced", in the format the table of newTargetFor gives.
#pragma once

#include "fileio/DocumentFileWriter.h"
#include "fileio/rich/RichFormatCodec.h"

#include <optional>

class RichTextWriter;

class AttributedTextWriter
{
public:
    struct Target
    {
        QString path;
        int documentType = 0;
    };

    // The new file for a type that is not written over its file: Word (-8), Word XML (-10),
    // HTML (-11), web archive (-12), docx (-13), odt (-14), a clipping (-9), and SimpleText
    // (-5) or the older own format (-6) read as rich text. nullopt: write over the path.
    static std::optional<Target> newTargetFor(const QString &path, int documentType,
                                              bool isRichText, bool hasAttachments);

    struct Result
    {
        SaveResult save;
        QString convertedTo; // the path written when a new name was chosen, else empty
    };

    // request carries the path, type, encoding and settings; document the attributed text and
    // its attributes; options the writer's (HTML export options). `writer` replaces the codecs
    // (tests).
    static Result saveToPath(SaveRequest request, const rich::RichDocument &document,
                             bool isRichText, const QVariantMap &options,
                             RichTextWriter *writer = nullptr);

    static bool hasAttachments(const platform::AttributedString &text);
};

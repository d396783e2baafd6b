// Produces the bytes of a rich-text format (RTF, HTML, Word …) for the file writer. The
// document hands in a writer bound to its styled text; until the rich formats are written,
// the only writer answers that it cannot produce any of them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class RichTextWriter
{
public:
    virtual ~RichTextWriter() = default;
    // The file's contents in the format of the document type code, or nullopt when this
    // writer cannot produce it.
    virtual std::optional<QByteArray> contents(int documentType) = 0;
    // The files of a package format (RTFD) by name, or nullopt when this writer cannot
    // produce it.
    virtual std::optional<QList<QPair<QString, QByteArray>>> packageFiles(int)
    {
        return std::nullopt;
    }
};

class UnsupportedRichTextWriter : public RichTextWriter
{
public:
    std::optional<QByteArray> contents(int) override { return std::nullopt; }
};

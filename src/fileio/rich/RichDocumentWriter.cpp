/*
 * Runs the codec of the type asked for and offers its outcome either as one file's bytes or as a
 * package's files. For one outcome at most one of the two has a value.
 */
#include "fileio/rich/RichDocumentWriter.h"

bool RichDocumentWriter::writes(int documentType)
{
    return rich::codecForDocumentType(documentType) != nullptr;
}

rich::RichWriteOutcome RichDocumentWriter::write(int documentType) const
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(documentType);
    // The default outcome has ok false and an empty fault.
    if (!codec)
        return {};
    return codec->write(m_document, m_options);
}

std::optional<QByteArray> RichDocumentWriter::contents(int documentType)
{
    rich::RichWriteOutcome outcome = write(documentType);
    if (!outcome.ok || outcome.isPackage)
        return std::nullopt;
    return std::move(outcome.contents);
}

std::optional<QList<QPair<QString, QByteArray>>> RichDocumentWriter::packageFiles(int documentType)
{
    rich::RichWriteOutcome outcome = write(documentType);
    if (!outcome.ok || !outcome.isPackage)
        return std::nullopt;
    return std::move(outcome.packageFiles);
}

/*
 * Reads named streams out of a compound file and builds a new one, both wholly in memory. Reading
 * tests the signature and the minimum size, then the allocation chains, and opens the bytes with
 * libgsf only if these pass; the first damaged stream ends the reading. Writing adds the streams
 * one at a time, closes the container and copies the finished bytes out. Each libgsf object is
 * held by a GsfPointer, so early returns release it.
 */
#include "fileio/rich/OleCompoundFile.h"

#include "fileio/rich/OleChainCheck.h"
#include "fileio/rich/RichFormatCodec.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <memory>

namespace rich {

namespace {
struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GsfPointer = std::unique_ptr<T, Unref>;

// Takes over the error: the text is copied before the error is freed, and the fallback serves when
// libgsf gave none.
QString takeError(GError *error, const QString &fallback)
{
    if (!error)
        return fallback;
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

std::optional<QByteArray> readStream(GsfInput *stream, qint64 fileSize, QString *fault)
{
    const gsf_off_t size = gsf_input_size(stream);
    // A stream longer than the whole file can only come from a chain that repeats.
    if (size < 0 || size > fileSize || size > MaximumEntrySize) {
        *fault = QStringLiteral("a stream is larger than the file can hold");
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // An empty stream skips the read and comes back as an empty array, which the caller can tell
    // from the nullopt of a failure.
    if (size > 0 &&
        !gsf_input_read(stream, size_t(size), reinterpret_cast<guint8 *>(bytes.data()))) {
        *fault = QStringLiteral("a stream's sectors cannot be read");
        return std::nullopt;
    }
    return bytes;
}
} // namespace

bool OleCompoundFile::looksLikeCompoundFile(const QByteArray &contents)
{
    return contents.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

OleCompoundFile::Streams OleCompoundFile::read(const QByteArray &contents, const QStringList &names)
{
    Streams result;
    if (!looksLikeCompoundFile(contents) || contents.size() < 512) {
        result.fault = QStringLiteral("The file is not an OLE2 compound file.");
        return result;
    }
    if (const std::optional<QString> fault = oleChainFault(contents)) {
        result.fault = *fault;
        return result;
    }
    // FALSE leaves the buffer with contents, so contents has to outlive input and the objects
    // opened on it.
    GsfPointer<GsfInput> input(gsf_input_memory_new(
        reinterpret_cast<const guint8 *>(contents.constData()), contents.size(), FALSE));
    GError *error = nullptr;
    GsfPointer<GsfInfile> file(gsf_infile_msole_new(input.get(), &error));
    if (!file) {
        result.fault = QStringLiteral("The compound file is damaged: %1")
                           .arg(takeError(error, QStringLiteral("unreadable directory")));
        return result;
    }
    for (const QString &name : names) {
        GsfPointer<GsfInput> stream(
            gsf_infile_child_by_name(file.get(), name.toUtf8().constData()));
        if (!stream)
            continue;
        QString fault;
        std::optional<QByteArray> bytes = readStream(stream.get(), contents.size(), &fault);
        if (!bytes) {
            // Streams read before this one stay in the result, so ok has to be tested before the
            // map is used.
            result.fault =
                QStringLiteral("The compound file is damaged: %1 (\"%2\")").arg(fault, name);
            return result;
        }
        result.streams.insert(name, std::move(*bytes));
    }
    result.ok = true;
    return result;
}

std::optional<QByteArray> OleCompoundFile::write(const QList<QPair<QString, QByteArray>> &streams,
                                                 QString *fault)
{
    GsfPointer<GsfOutput> memory(gsf_output_memory_new());
    GsfPointer<GsfOutfile> file(gsf_outfile_msole_new(memory.get()));
    bool written = bool(file);
    for (const auto &[name, bytes] : streams) {
        if (!written)
            break;
        GsfPointer<GsfOutput> child(
            gsf_outfile_new_child(file.get(), name.toUtf8().constData(), FALSE));
        // A child has to be closed before the container is, and the first step that fails stops
        // the loop.
        written = child &&
                  gsf_output_write(child.get(), size_t(bytes.size()),
                                   reinterpret_cast<const guint8 *>(bytes.constData())) &&
                  gsf_output_close(child.get());
    }
    // libgsf completes the file on this close; bytes fetched earlier would be unfinished.
    if (written)
        written = gsf_output_close(GSF_OUTPUT(file.get()));
    if (!written) {
        *fault = QStringLiteral("The compound file could not be written.");
        return std::nullopt;
    }
    file.reset(); // closing the compound file closed the memory too
    // The buffer belongs to memory; the QByteArray made below copies it before memory is released.
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const gsf_off_t size = gsf_output_size(memory.get());
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace rich

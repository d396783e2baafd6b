/*
 * Reads zip packages held in memory through libzip, writes new ones, and checks the part names
 * used in them. Opening a package scans its directory once and keeps the bytes with a map from
 * name to index and declared sizes; no libzip handle stays open. Unpacking a part looks it up in
 * that map, checks the declared sizes and opens the kept bytes afresh. Writing builds the whole
 * archive in a memory buffer and hands back its bytes, with no file on disk.
 */
#include "fileio/rich/ZipPackage.h"

#include "fileio/rich/RichFormatCodec.h"

#include <QStringList>

#include <zip.h>

#include <memory>

namespace rich {

namespace {
struct ArchiveCloser
{
    // Discarding rather than closing is enough here, since these archives are opened read-only and
    // have nothing to write back.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The bytes are not copied: the 0 leaves them with the caller, so they must stay alive and
// unchanged for as long as the archive is open. Gives null when libzip cannot open them.
Archive openArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return {};
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // A successful open hands the source over to the archive; after a failed one it is still ours
    // to free.
    if (!archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return Archive(archive);
}
} // namespace

// The fault pointer is written without a check, so callers must pass a real string.
std::optional<ZipPackage> ZipPackage::open(const QByteArray &bytes, QString *fault)
{
    ZipPackage package;
    package.m_bytes = bytes;
    Archive archive = openArchive(package.m_bytes);
    if (!archive) {
        *fault = QStringLiteral("The file is no zip package, or its directory is damaged.");
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0 || !stat.name)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        // An entry with an unsafe name is left out, not treated as a failure of the whole package.
        // Of entries with the same name the first one counts.
        if (!isSafeName(name) || package.m_entries.count(name))
            continue;
        Stat entry;
        entry.index = zip_uint64_t(index);
        // An undeclared size becomes -1, which makes entry() refuse the part. Sizes are capped
        // before the cast so that a huge unsigned value cannot turn negative.
        entry.size = (stat.valid & ZIP_STAT_SIZE)
                         ? qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(INT64_MAX)))
                         : -1;
        entry.compressedSize =
            (stat.valid & ZIP_STAT_COMP_SIZE)
                ? qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(INT64_MAX)))
                : -1;
        package.m_entries.emplace(name, entry);
    }
    return package;
}

QList<QString> ZipPackage::names() const
{
    // The order is that of the sorted map, not the order in the archive.
    QList<QString> names;
    for (const auto &[name, stat] : m_entries)
        names.append(name);
    return names;
}

// Also -1 when the entry exists but its directory record declares no size.
qint64 ZipPackage::entrySize(const QString &name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? -1 : found->second.size;
}

std::optional<QByteArray> ZipPackage::entry(const QString &name, QString *fault) const
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) {
        *fault = QStringLiteral("The package has no part \"%1\".").arg(name);
        return std::nullopt;
    }
    const Stat &stat = found->second;
    // The check comes before the buffer is allocated, as the declared size decides how much memory
    // is taken. The 4096 leaves room for tiny parts that pack very well, and a compressed size of
    // 0 counts as 1.
    if (stat.size < 0 || stat.compressedSize < 0 || stat.size > MaximumEntrySize ||
        stat.size > std::max<qint64>(1, stat.compressedSize) * MaximumCompressionRatio + 4096) {
        *fault = QStringLiteral("The part \"%1\" is too large to unpack.").arg(name);
        return std::nullopt;
    }
    Archive archive = openArchive(m_bytes);
    zip_file_t *file = archive ? zip_fopen_index(archive.get(), stat.index, 0) : nullptr;
    if (!file) {
        *fault = QStringLiteral("The part \"%1\" cannot be unpacked.").arg(name);
        return std::nullopt;
    }
    QByteArray contents(stat.size, Qt::Uninitialized);
    const zip_int64_t read =
        stat.size > 0 ? zip_fread(file, contents.data(), zip_uint64_t(stat.size)) : 0;
    // One more byte is asked for past the declared size: 0 means the part ends there, 1 that it
    // holds more than declared, and a negative value that reading failed.
    char extra = 0;
    const zip_int64_t beyond = zip_fread(file, &extra, 1);
    zip_fclose(file);
    if (read != stat.size || beyond != 0) {
        *fault = QStringLiteral("The part \"%1\" is damaged.").arg(name);
        return std::nullopt;
    }
    return contents;
}

std::optional<QByteArray> ZipPackage::write(const QList<Entry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        return std::nullopt;
    }
    // zip_close gives up the archive's hold on the source, so a second one is taken here; without
    // it the buffer would be gone before the finished bytes are read back.
    zip_source_keep(buffer);
    bool ok = true;
    for (const Entry &entry : entries) {
        // libzip reads the data at zip_close; the list outlives that.
        zip_source_t *data = zip_source_buffer(archive, entry.contents.constData(),
                                               zip_uint64_t(entry.contents.size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8)
                 : -1;
        if (index < 0) {
            // Only a successful add passes the data source to the archive.
            if (data)
                zip_source_free(data);
            ok = false;
            break;
        }
        // The last 0 picks the default compression level; it does not turn compression off.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // After a failed add, closing is skipped. A failed zip_close leaves the archive allocated, so
    // both cases discard it and then drop the extra hold on the buffer.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return std::nullopt;
    }
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
        // A short read is turned into an empty array, which the check below reports as failure.
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

RichWriteOutcome ZipPackage::writeOutcome(const QList<Entry> &entries, const QString &format)
{
    RichWriteOutcome outcome;
    const std::optional<QByteArray> bytes = write(entries);
    outcome.ok = bytes.has_value();
    outcome.contents = bytes.value_or(QByteArray());
    if (!outcome.ok)
        outcome.fault = QStringLiteral("The %1 package could not be made.").arg(format);
    return outcome;
}

bool ZipPackage::isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u'\0'))
        return false;
    const QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // An empty part is allowed only at the end, so the folder entry "word/" passes while
        // "word//a.xml" does not.
        if (part == QStringLiteral("..") || part == QStringLiteral(".") ||
            (part.isEmpty() && i + 1 < parts.size()))
            return false;
    }
    return true;
}

// The folder must end in a slash, because the two are simply put together. "word/" with
// "../media/a.png" gives "media/a.png"; with "../../a.png" the second step up finds nothing left
// and the result is empty. A target starting with a slash ignores the folder.
QString ZipPackage::resolve(const QString &baseFolder, const QString &target)
{
    // A colon marks a target with a scheme, such as a web address, which names no part of the
    // package.
    if (target.isEmpty() || target.contains(u':') || target.contains(u'\\'))
        return {};
    QStringList parts;
    const QString joined = target.startsWith(u'/') ? target.mid(1) : baseFolder + target;
    for (const QString &part : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}

} // namespace rich

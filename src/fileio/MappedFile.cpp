#include "fileio/MappedFile.h"

#include <QFile>

#include <limits>

MappedFile::MappedFile() = default;

MappedFile::MappedFile(const QString &path) : m_file(std::make_unique<QFile>(path))
{
    if (!m_file->open(QIODevice::ReadOnly))
        return;
    const qint64 size = m_file->size();
    if (size > 0 && mapWhole(size)) {
        m_ok = true;
        return;
    }
    m_bytes = m_file->readAll();
    m_ok = m_file->error() == QFileDevice::NoError;
}

MappedFile::MappedFile(MappedFile &&other) noexcept = default;
MappedFile::~MappedFile() = default;

bool MappedFile::mapWhole(qint64 size)
{
    if (size > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return false;
    // Private: what this process sees is never written back, whatever touches the pages.
    const uchar *data = m_file->map(0, size, QFileDevice::MapPrivateOption);
    if (!data)
        return false;
    m_bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    m_mapped = true;
    return true;
}

/*
 * Holds Finder information as a fixed block of 32 bytes and moves it between memory and disk, with
 * the extended attribute preferred over the sidecar. The accessors work directly on the block, in
 * big-endian order, so bytes they don't cover survive a read, a change and a write.
 */
#include "platform/FinderInfo.h"

#include "platform/ExtendedAttributes.h"
#include "platform/SidecarFile.h"

#include <QtEndian>

namespace platform {

FinderInfo::FinderInfo(const QByteArray &bytes)
    : m_bytes(bytes.left(Size).leftJustified(Size, '\0'))
{
}

FourCharCode FinderInfo::word(int offset) const
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(m_bytes.constData()) + offset);
}

void FinderInfo::setWord(int offset, FourCharCode value)
{
    qToBigEndian<quint32>(value, reinterpret_cast<uchar *>(m_bytes.data()) + offset);
}

quint16 FinderInfo::flags() const
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(m_bytes.constData()) + 8);
}

void FinderInfo::setFlags(quint16 flags)
{
    qToBigEndian<quint16>(flags, reinterpret_cast<uchar *>(m_bytes.data()) + 8);
}

std::optional<FinderInfo> FinderInfo::read(const QString &path)
{
    const ExtendedAttributes::Value value =
        ExtendedAttributes::value(path, ExtendedAttributes::FinderInfoName);
    // A readable attribute wins even when it is empty; any error, not just a missing attribute,
    // leads to the sidecar.
    if (value.ok())
        return FinderInfo(value.bytes);
    const AppleDouble sidecar = SidecarFile::read(path);
    if (!sidecar.finderInfo)
        return std::nullopt;
    return FinderInfo(*sidecar.finderInfo);
}

std::optional<FileError> FinderInfo::write(const QString &path, const FinderInfo &info)
{
    const int error =
        ExtendedAttributes::setValue(path, ExtendedAttributes::FinderInfoName, info.bytes());
    if (error == 0)
        return std::nullopt;
    if (!ExtendedAttributes::doesNotFit(error))
        return FileError{FileError::Kind::AttributesFailed, error, path};
    // A stale attribute would shadow the sidecar's value on the next read.
    ExtendedAttributes::remove(path, ExtendedAttributes::FinderInfoName);
    // The sidecar is read first and only its Finder information replaced, so its other parts are
    // carried over to the new one.
    AppleDouble sidecar = SidecarFile::read(path);
    sidecar.finderInfo = info.bytes();
    return SidecarFile::write(path, sidecar);
}

} // namespace platform

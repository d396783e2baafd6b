// The Finder information of a file: 32 bytes whose first 16 hold the type and creator codes,
// the Finder flags (with the label colour) and the icon location. Kept in the extended
// attribute "user.com.apple.FinderInfo", or in the "._name" sidecar where the file system has
// no user attributes; reading looks at the attribute first, then at the sidecar.
#pragma once

#include "platform/FileError.h"
#include "platform/FourCharCode.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class FinderInfo
{
public:
    static constexpr int Size = 32;
    static constexpr quint16 LabelColorMask = 0x0E;

    FinderInfo() : m_bytes(Size, '\0') {}
    // Shorter data is padded with zeros, longer data cut to 32 bytes.
    explicit FinderInfo(const QByteArray &bytes);

    FourCharCode type() const { return word(0); }
    FourCharCode creator() const { return word(4); }
    quint16 flags() const;
    void setType(FourCharCode type) { setWord(0, type); }
    void setCreator(FourCharCode creator) { setWord(4, creator); }
    void setFlags(quint16 flags);
    const QByteArray &bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.count('\0') == Size; }
    bool operator==(const FinderInfo &) const = default;

    // nullopt when the file has none.
    static std::optional<FinderInfo> read(const QString &path);
    static std::optional<FileError> write(const QString &path, const FinderInfo &info);

private:
    FourCharCode word(int offset) const;
    void setWord(int offset, FourCharCode value);
    QByteArray m_bytes;
};

} // namespace platform

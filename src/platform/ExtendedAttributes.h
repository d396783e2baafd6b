// Extended attributes of files (get, set, remove, list), with errors as errno values.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

class ExtendedAttributes
{
public:
    static constexpr const char *TextEncodingName = "user.com.apple.TextEncoding";
    static constexpr const char *FinderInfoName = "user.com.apple.FinderInfo";
    static constexpr const char *ResourceForkName = "user.com.apple.ResourceFork";

    enum class Links { Follow, DontFollow };

    struct Value
    {
        QByteArray bytes;
        int error = 0; // errno; ENODATA when the file has no such attribute
        bool ok() const { return error == 0; }
    };
    struct Names
    {
        QList<QByteArray> names;
        int error = 0;
        bool ok() const { return error == 0; }
    };

    static Value value(const QString &path, const char *name, Links links = Links::Follow);
    // 0 on success, else errno (ENOTSUP when the file system refuses user attributes,
    // E2BIG or ENOSPC when the value is too large for it).
    static int setValue(const QString &path, const char *name, const QByteArray &bytes,
                        Links links = Links::Follow);
    static int remove(const QString &path, const char *name, Links links = Links::Follow);
    static Names names(const QString &path, Links links = Links::Follow);

    static bool isUnsupported(int error);
    // The file system takes no more attributes of this size on this file (unsupported, or the
    // value or the file's attribute space is too small): the value belongs in the sidecar.
    static bool doesNotFit(int error);
    static bool isMissing(int error);
};

} // namespace platform

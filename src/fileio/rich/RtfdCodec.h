// RTFD (type -3): a folder holding "TXT.rtf", one file per attachment and "PkgInfo". Reading
// takes attachments only by single file names inside the package, never through a link out of
// it; a missing one makes the read lossy. A package without "TXT.rtf" is refused.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

#include <optional>

namespace platform {
class TextAttachment;
}

namespace rich {

class RtfdCodec : public RichFormatCodec
{
public:
    // The package's text and its type and creator.
    static inline const QString TextFileName = QStringLiteral("TXT.rtf");
    static inline const QString PkgInfoFileName = QStringLiteral("PkgInfo");
    static inline const QByteArray PkgInfoContents = "RTFDVLXQ";

    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;

    // The file of that name inside the package folder; nullopt for a name that is not one
    // path component, a file that is missing, too large, no regular file or a link out.
    static std::optional<QByteArray> packageFile(const QString &folder, const QString &name);
};

} // namespace rich

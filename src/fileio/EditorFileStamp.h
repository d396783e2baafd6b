// What the editor puts on the small files it writes itself (find results, multi-replace pairs):
// its creator with the file's type in the Finder information and, for plain UTF-8 text, the
// reduced other-attributes record (encoding and date saved). A failure is logged only: the
// contents are already safe.
#pragma once

#include "platform/FourCharCode.h"

#include <QString>

namespace EditorFileStamp {

void setTypeAndCreator(const QString &path, platform::FourCharCode type);
void saveReducedUtf8Record(const QString &path);

} // namespace EditorFileStamp

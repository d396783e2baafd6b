// The file an attachment names inside a document's package. The name comes from the file
// (anyone may have written it), so it must name exactly one file directly inside the package.
#pragma once

#include <QString>

#include <optional>

// The path of the attachment's file, or nullopt when the name is empty, holds "/" or a NUL,
// is "." or "..", or resolves (through links) outside the package.
std::optional<QString> attachmentPathInPackage(const QString &packagePath, const QString &fileName);

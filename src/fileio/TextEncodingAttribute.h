// The "com.apple.TextEncoding" attribute of plain-text files ("UTF-8;134217984": the IANA name
// and the Core Foundation number), kept in the extended attribute user.com.apple.TextEncoding.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QString>

// The Cocoa encoding the attribute names, or -1 when there is none or it is malformed.
qint64 encodingAtPath(const QString &path, bool traverseLink);
// Writes the attribute; false when the file system refuses it.
bool setEncoding(platform::StringEncoding cocoaEncoding, const QString &path, bool traverseLink);

// The attribute's text for an encoding, and the Cocoa encoding a text names (-1: none).
QString textEncodingAttributeValue(platform::StringEncoding cocoaEncoding);
qint64 encodingFromTextEncodingAttributeValue(const QString &value);

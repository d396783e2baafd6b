// Rewrites an uncompressed TIFF picture with LZW compression, keeping its pixels.
#pragma once

#include <QString>

namespace TiffRecompression {

// True when the file was an uncompressed TIFF and now holds the LZW-compressed picture.
// Anything else (another compression, not a TIFF, an unreadable file) is left as it was.
bool compressWithLzw(const QString &path);

// Whether the file is a TIFF picture without compression.
bool isUncompressedTiff(const QString &path);

} // namespace TiffRecompression

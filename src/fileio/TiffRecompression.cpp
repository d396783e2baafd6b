/*
 * Turns an uncompressed strip TIFF into an LZW one by way of a temporary file. compressWithLzw
 * first lets isUncompressedTiff turn away other files, then takes each directory in turn: tags,
 * compression, strips, and the directory record that closes it. The source path is touched only by
 * the final rename, so a failure before that leaves the picture as it was.
 */
#include "fileio/TiffRecompression.h"

#include "platform/SafeFileReplace.h"

#include <QFile>

#include <tiffio.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle openTiff(const QString &path, const char *mode)
{
    // libtiff keeps these handlers for the whole process, so its messages stay off after this call
    // too.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    return TiffHandle(TIFFOpen(QFile::encodeName(path).constData(), mode));
}

// T must be the exact type libtiff keeps for the tag: TIFFGetField is variadic and writes through
// the pointer unchecked.
template <typename T> void copyTag(TIFF *from, TIFF *to, ttag_t tag)
{
    T value;
    if (TIFFGetField(from, tag, &value))
        TIFFSetField(to, tag, value);
}

void copyDescription(TIFF *from, TIFF *to)
{
    for (const ttag_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP})
        copyTag<uint32_t>(from, to, tag);
    for (const ttag_t tag :
         {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_PHOTOMETRIC, TIFFTAG_PLANARCONFIG,
          TIFFTAG_ORIENTATION, TIFFTAG_FILLORDER, TIFFTAG_RESOLUTIONUNIT, TIFFTAG_SAMPLEFORMAT})
        copyTag<uint16_t>(from, to, tag);
    for (const ttag_t tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION})
        copyTag<float>(from, to, tag);
    uint16_t count = 0;
    // libtiff lends a pointer to its own array, so nothing is freed here.
    uint16_t *samples = nullptr;
    if (TIFFGetField(from, TIFFTAG_EXTRASAMPLES, &count, &samples))
        TIFFSetField(to, TIFFTAG_EXTRASAMPLES, count, samples);
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(from, TIFFTAG_COLORMAP, &red, &green, &blue))
        TIFFSetField(to, TIFFTAG_COLORMAP, red, green, blue);
}

// Strips are copied as they are: uncompressed, their bytes are the pixels.
bool copyStrips(TIFF *from, TIFF *to)
{
    const tstrip_t strips = TIFFNumberOfStrips(from);
    const tmsize_t size = TIFFStripSize(from);
    if (size <= 0 || strips == 0)
        return false;
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    for (tstrip_t strip = 0; strip < strips; ++strip) {
        // The last strip may be short: 100 rows at 30 a strip give 30, 30, 30 and 10. Hence the
        // count read, not size, is what gets written.
        const tmsize_t read = TIFFReadEncodedStrip(from, strip, buffer.data(), size);
        if (read < 0 || TIFFWriteEncodedStrip(to, strip, buffer.data(), read) < 0)
            return false;
    }
    return true;
}

} // namespace

namespace TiffRecompression {

bool isUncompressedTiff(const QString &path)
{
    const TiffHandle tiff = openTiff(path, "r");
    uint16_t compression = 0;
    // Tiled files are refused because copyStrips walks strips only.
    return tiff && TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression) &&
           compression == COMPRESSION_NONE && !TIFFIsTiled(tiff.get());
}

bool compressWithLzw(const QString &path)
{
    if (!isUncompressedTiff(path))
        return false;
    const QString temporary = platform::SafeFileReplace::temporaryFileName(path);
    bool written = false;
    {
        const TiffHandle from = openTiff(path, "r");
        const TiffHandle to = openTiff(temporary, "w");
        if (from && to) {
            written = true;
            do {
                copyDescription(from.get(), to.get());
                // Must come before the first strip is written; libtiff refuses to change the
                // compression after that.
                TIFFSetField(to.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
                written = copyStrips(from.get(), to.get()) && TIFFWriteDirectory(to.get());
            } while (written && TIFFReadDirectory(from.get()));
        }
    }
    // Both handles are closed by now, so the temporary file is flushed. ::rename replaces an
    // existing file, which QFile::rename refuses to do.
    if (!written || !QFile::exists(temporary) ||
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) !=
            0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace TiffRecompression

/*
 * Turns the record into a versioned archive and back. Both directions run the same visitFields
 * list, so a field added there is written and read under one key. Reading is strict: a wrong
 * archive, an unusable value or a number out of range rejects the whole record, never just the
 * field.
 */
#include "fileio/OtherAttributeRecord.h"

#include "fileio/RecordFieldArchiving.h"

namespace {

constexpr double MaxOtherExtent = 100000; // points or pixels: widths, window origin
constexpr double MaxScroll = 1e12;        // pixels into a very long document
constexpr double MaxIndent = 10000;       // characters
constexpr double MaxFontSize = 10000;     // points
constexpr double MinScale = 0.01;         // print scale factor
constexpr double MaxScale = 100;
constexpr int MaxLineNumberWidth = 10000;  // pixels
constexpr qint64 MaxEncoding = 0xFFFFFFFF; // encoding numbers are 32-bit; -1 is none

// Checked on reading only; toArchive writes the values as they are. A new numeric field needs its
// own line here to be limited.
bool isOtherRecordWithinRange(const OtherAttributeRecord &r)
{
    return isWithin(r.docWidth, 0.0, MaxOtherExtent) &&
           isWithin(r.encoding, qint64(-1), MaxEncoding) &&
           isWithin(r.windowOrigin, -MaxOtherExtent, MaxOtherExtent) &&
           isWithin(r.scrollPosition, -MaxScroll, MaxScroll) &&
           isWithin(r.wrappedLineIndentValue, -MaxIndent, MaxIndent) &&
           isWithin(r.monoStyleFontSize, 0.0, MaxFontSize) &&
           isWithin(r.lineSpacing, -MaxOtherExtent, MaxOtherExtent) &&
           isWithin(r.tabWidth, 0.0, MaxOtherExtent) &&
           isWithin(r.printScaleFactor, MinScale, MaxScale) &&
           isWithin(r.lineNumberWidth, 0, MaxLineNumberWidth);
}

} // namespace

QByteArray OtherAttributeRecord::toArchive() const
{
    platform::ArchiveRecord record(className(), Version);
    visitFields(*this, RecordFieldWriter(record));
    return platform::Archive::write(record);
}

std::optional<OtherAttributeRecord> OtherAttributeRecord::fromArchive(const QByteArray &data)
{
    const platform::ArchiveResult archive = platform::Archive::read(data, className(), Version);
    if (!archive)
        return std::nullopt;
    OtherAttributeRecord result;
    // A named object, unlike the writer, because it is asked after the visit whether the values
    // were usable.
    RecordFieldReader reader(*archive.record);
    visitFields(result, reader);
    if (!reader.valuesAreUsable() || !isOtherRecordWithinRange(result))
        return std::nullopt;
    return result;
}

/*
 * Turns the record of document attributes into archive bytes and back. Both directions walk the
 * fields through visitFields, so the keys written and the keys read stay the same. Reading accepts
 * a record as a whole or not at all.
 */
#include "fileio/DocumentAttributeRecord.h"

#include "fileio/RecordFieldArchiving.h"

#include <limits>

namespace {

constexpr double MaxDocumentExtent = 100000; // points or pixels: window, paper and margins
constexpr double MinZoom = 1;                // percent; 0 stands for none
constexpr double MaxZoom = 100000;

// A single value out of range refuses the entire record. For the zoom, 0 passes as none and 1 to
// 100000 pass, but 0.5 is refused.
bool isDocumentRecordWithinRange(const DocumentAttributeRecord &r)
{
    return isWithin(r.viewSize, 0.0, MaxDocumentExtent) &&
           isWithin(r.paperSize, 0.0, MaxDocumentExtent) &&
           isWithin(r.hyphenationFactor, 0.0, 1.0) &&
           isWithin(r.leftMargin, 0.0, MaxDocumentExtent) &&
           isWithin(r.rightMargin, 0.0, MaxDocumentExtent) &&
           isWithin(r.bottomMargin, 0.0, MaxDocumentExtent) &&
           isWithin(r.topMargin, 0.0, MaxDocumentExtent) && isWithin(r.viewZoom, 0.0, MaxZoom) &&
           (!r.viewZoom || *r.viewZoom == 0 || *r.viewZoom >= MinZoom) &&
           isWithin(r.textLength, qint64(0), std::numeric_limits<qint64>::max());
}

} // namespace

QByteArray DocumentAttributeRecord::toArchive() const
{
    platform::ArchiveRecord record(className(), Version);
    visitFields(*this, RecordFieldWriter(record));
    return platform::Archive::write(record);
}

std::optional<DocumentAttributeRecord> DocumentAttributeRecord::fromArchive(const QByteArray &data)
{
    const platform::ArchiveResult archive = platform::Archive::read(data, className(), Version);
    if (!archive)
        return std::nullopt;
    DocumentAttributeRecord result;
    // A named reader, because its verdict is asked for after visitFields has passed every field
    // through it.
    RecordFieldReader reader(*archive.record);
    visitFields(result, reader);
    if (!reader.valuesAreUsable() || !isDocumentRecordWithinRange(result))
        return std::nullopt;
    return result;
}

/*
 * Turns an attributed text into nested records and back. Writing stores the plain string and a
 * list of runs, each with its length and the attributes known here; attributes of other names, or
 * of an unexpected type, are left out. Reading walks the runs in order, adding up their lengths,
 * and either rebuilds the whole text or returns nothing with a message. An absent attribute is
 * fine, but a single damaged one refuses the archive, so each writer must stay within what its
 * reader accepts.
 */
#include "platform/text/AttributedTextArchive.h"

#include "platform/Archive.h"
#include "platform/ArchivedColor.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QFont>
#include <QUrl>

#include <cmath>

namespace platform {

namespace {

const QString kAttributedTextClass = QStringLiteral("AttributedText");
const QString kRunClass = QStringLiteral("AttributeRun");
const QString kFontClass = QStringLiteral("Font");
const QString kAttachmentClass = QStringLiteral("TextAttachment");
// Shared by all four record classes, for writing as well as reading, so a new value affects them
// together.
constexpr int kAttributedTextVersion = 1;
// Limits font and picture sizes, and baseline offsets and kerning in both directions.
constexpr double kMaximumPoints = 1e6;
constexpr qint64 kMaximumStyleCode = 0xFFFF;
constexpr qint64 kMaximumSuperscript = 64;

// What reading one attribute of a run found.
enum class Field { Absent, Read, Damaged };

// Both ends are included; NaN and the infinities fail. Callers that need a size pass 0 as the low
// end, which still lets zero itself through.
bool isPlaceable(double value, double low = -kMaximumPoints)
{
    return std::isfinite(value) && value >= low && value <= kMaximumPoints;
}

// ---- writing ---------------------------------------------------------------------------------

ArchiveRecord fontRecord(const QFont &font)
{
    ArchiveRecord record(kFontClass, kAttributedTextVersion);
    record.setString("family", font.family());
    // A font set in pixels reports a point size of -1. The size is then left out, and the reader
    // keeps the default size of the font it builds.
    if (font.pointSizeF() > 0)
        record.setReal("size", font.pointSizeF());
    record.setInteger("weight", font.weight());
    record.setBool("italic", font.italic());
    return record;
}

ArchiveRecord attachmentRecord(const TextAttachment &attachment)
{
    ArchiveRecord record(kAttachmentClass, kAttributedTextVersion);
    record.setString("fileName", attachment.fileName());
    record.setData("contents", attachment.contents());
    // A picture shown at its own size has no shown size (-1 by -1), which a reader refuses.
    if (attachment.shownSize().isValid()) {
        record.setReal("shownWidth", attachment.shownSize().width());
        record.setReal("shownHeight", attachment.shownSize().height());
    }
    return record;
}

// Zero is not written, so an attribute holding 0 comes back as no attribute. A value that does not
// convert to an integer is dropped in the same way.
void setInteger(ArchiveRecord &record, const Attributes &attributes, const QString &name)
{
    const QVariant value = attributes.value(name);
    if (value.isValid() && value.canConvert<qint64>() && value.toLongLong() != 0)
        record.setInteger(name, value.toLongLong());
}

// Builds the record for length characters that share attributes. Values are tested for their exact
// type where QVariant might otherwise convert, for example a string into a font.
ArchiveRecord runRecord(qsizetype length, const Attributes &attributes)
{
    ArchiveRecord record(kRunClass, kAttributedTextVersion);
    record.setInteger("length", length);
    const QVariant font = attributes.value(FontAttributeName);
    if (font.typeId() == QMetaType::QFont)
        record.setRecord(FontAttributeName, fontRecord(font.value<QFont>()));
    for (const QString &name : {ForegroundColorAttributeName, BackgroundColorAttributeName}) {
        const QVariant color = attributes.value(name);
        // An invalid colour is skipped because readColor would refuse the whole text for it.
        if (color.typeId() == QMetaType::QColor && color.value<QColor>().isValid())
            record.setData(name, ArchivedColor::archive(color.value<QColor>()));
    }
    const QVariant style = attributes.value(ParagraphStyleAttributeName);
    if (style.metaType() == QMetaType::fromType<ParagraphStyle>())
        record.setData(ParagraphStyleAttributeName,
                       ParagraphStyle::archive(style.value<ParagraphStyle>()));
    setInteger(record, attributes, UnderlineStyleAttributeName);
    setInteger(record, attributes, StrikethroughStyleAttributeName);
    setInteger(record, attributes, SuperscriptAttributeName);
    for (const QString &name : {BaselineOffsetAttributeName, KernAttributeName}) {
        const QVariant points = attributes.value(name);
        if (points.isValid() && points.toDouble() != 0)
            record.setReal(name, points.toDouble());
    }
    const QVariant link = attributes.value(LinkAttributeName);
    if (link.typeId() == QMetaType::QUrl && link.toUrl().isValid())
        record.setString(LinkAttributeName, link.toUrl().toString(QUrl::FullyEncoded));
    // The fully encoded form matters because readLink parses in strict mode, which rejects
    // characters that should have been encoded.
    const QVariant attachment = attributes.value(AttachmentAttributeName);
    if (attachment.metaType() == QMetaType::fromType<TextAttachment>() &&
        !attachment.value<TextAttachment>().isNull())
        record.setRecord(AttachmentAttributeName,
                         attachmentRecord(attachment.value<TextAttachment>()));
    return record;
}

// ---- reading ---------------------------------------------------------------------------------

Field readFont(const ArchiveRecord &run, Attributes &attributes)
{
    // Presence is tested apart from the value, since a failed read alone could not tell a missing
    // font from a damaged one. The other readers begin the same way.
    if (!run.contains(FontAttributeName))
        return Field::Absent;
    const ArchiveResult result = run.record(FontAttributeName, kFontClass, kAttributedTextVersion);
    if (!result)
        return Field::Damaged;
    const ArchiveRecord &record = *result.record;
    const auto family = record.string("family");
    // A missing weight counts as normal. The limits 1 and 1000 are those of QFont, and the cast to
    // QFont::Weight below relies on them.
    const qint64 weight = record.integer("weight").value_or(QFont::Normal);
    if (!family || weight < 1 || weight > 1000)
        return Field::Damaged;
    QFont font(*family); // the family name is kept, installed or not
    if (record.contains("size")) {
        // A size that is present but unreadable becomes -1 and so fails the check. Zero passes
        // isPlaceable with a low end of 0 and needs the second test.
        const double size = record.real("size").value_or(-1);
        if (!isPlaceable(size, 0) || size <= 0)
            return Field::Damaged;
        font.setPointSizeF(size);
    }
    font.setWeight(QFont::Weight(weight));
    font.setItalic(record.boolean("italic").value_or(false));
    attributes.insert(FontAttributeName, font);
    return Field::Read;
}

Field readColor(const ArchiveRecord &run, const QString &name, Attributes &attributes)
{
    if (!run.contains(name))
        return Field::Absent;
    const auto data = run.data(name);
    // Missing bytes and bytes that do not decode both end as nullopt, so one test covers them.
    const auto color = data ? ArchivedColor::unarchive(*data) : std::nullopt;
    if (!color || !color->isValid())
        return Field::Damaged;
    attributes.insert(name, *color);
    return Field::Read;
}

Field readParagraphStyle(const ArchiveRecord &run, Attributes &attributes)
{
    if (!run.contains(ParagraphStyleAttributeName))
        return Field::Absent;
    const auto data = run.data(ParagraphStyleAttributeName);
    const auto style = data ? ParagraphStyle::unarchive(*data) : std::nullopt;
    if (!style)
        return Field::Damaged;
    attributes.insert(ParagraphStyleAttributeName, QVariant::fromValue(*style));
    return Field::Read;
}

// The bounds are inclusive and must fit an int, because the value is stored as one. The callers
// pass 0 to 65535 for the line styles and -64 to 64 for the superscript.
Field readInteger(const ArchiveRecord &run, const QString &name, qint64 low, qint64 high,
                  Attributes &attributes)
{
    if (!run.contains(name))
        return Field::Absent;
    const auto value = run.integer(name);
    if (!value || *value < low || *value > high)
        return Field::Damaged;
    attributes.insert(name, int(*value));
    return Field::Read;
}

Field readPoints(const ArchiveRecord &run, const QString &name, Attributes &attributes)
{
    if (!run.contains(name))
        return Field::Absent;
    const auto value = run.real(name);
    if (!value || !isPlaceable(*value))
        return Field::Damaged;
    attributes.insert(name, *value);
    return Field::Read;
}

Field readLink(const ArchiveRecord &run, Attributes &attributes)
{
    if (!run.contains(LinkAttributeName))
        return Field::Absent;
    const auto string = run.string(LinkAttributeName);
    // An unreadable string gives an empty QUrl, which is not valid and so counts as damaged.
    const QUrl url = string ? QUrl(*string, QUrl::StrictMode) : QUrl();
    if (!url.isValid() || url.isEmpty())
        return Field::Damaged;
    attributes.insert(LinkAttributeName, url);
    return Field::Read;
}

// One path component: an attachment's name never leads out of where it is written.
bool isSafeFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

Field readAttachment(const ArchiveRecord &run, Attributes &attributes)
{
    if (!run.contains(AttachmentAttributeName))
        return Field::Absent;
    const ArchiveResult result =
        run.record(AttachmentAttributeName, kAttachmentClass, kAttributedTextVersion);
    if (!result)
        return Field::Damaged;
    const ArchiveRecord &record = *result.record;
    const auto name = record.string("fileName");
    const auto contents = record.data("contents");
    // A missing width or height reads as 0, which passes the range check but selects the invalid
    // QSizeF below, the mark for a picture shown at its own size. One side without the other ends
    // the same way.
    const double width = record.real("shownWidth").value_or(0);
    const double height = record.real("shownHeight").value_or(0);
    if (!name || !isSafeFileName(*name) || !contents ||
        contents->size() > AttributedTextArchive::MaximumAttachmentSize || !isPlaceable(width, 0) ||
        !isPlaceable(height, 0))
        return Field::Damaged;
    const QSizeF shown = width > 0 && height > 0 ? QSizeF(width, height) : QSizeF();
    attributes.insert(AttachmentAttributeName,
                      QVariant::fromValue(TextAttachment(*name, *contents, shown)));
    return Field::Read;
}

// The run's attributes; empty when one of them is damaged.
std::optional<Attributes> readAttributes(const ArchiveRecord &run)
{
    Attributes attributes;
    // A braced list is evaluated from left to right, so the readers fill attributes one after
    // another. All of them run before the results are examined; on damage the half-filled map is
    // discarded with the function.
    const Field fields[] = {
        readFont(run, attributes),
        readColor(run, ForegroundColorAttributeName, attributes),
        readColor(run, BackgroundColorAttributeName, attributes),
        readParagraphStyle(run, attributes),
        readInteger(run, UnderlineStyleAttributeName, 0, kMaximumStyleCode, attributes),
        readInteger(run, StrikethroughStyleAttributeName, 0, kMaximumStyleCode, attributes),
        readInteger(run, SuperscriptAttributeName, -kMaximumSuperscript, kMaximumSuperscript,
                    attributes),
        readPoints(run, BaselineOffsetAttributeName, attributes),
        readPoints(run, KernAttributeName, attributes),
        readLink(run, attributes),
        readAttachment(run, attributes),
    };
    for (const Field field : fields) {
        if (field == Field::Damaged)
            return std::nullopt;
    }
    return attributes;
}

// An empty view answers true; unarchive only asks about runs of at least one character.
bool isAllAttachmentCharacters(QStringView characters)
{
    for (const QChar c : characters) {
        if (c != QChar(AttachmentCharacter))
            return false;
    }
    return true;
}

// Lets unarchive report and return in one statement. The fault pointer may be null when the caller
// wants no message.
std::optional<AttributedString> fail(QString *fault, const QString &message)
{
    if (fault)
        *fault = message;
    return std::nullopt;
}

// A run's records: its attachment only on the attachment characters, which is all a reader
// accepts.
void appendRunRecords(QList<ArchiveRecord> &runs, QStringView characters,
                      const Attributes &attributes)
{
    if (!attributes.contains(AttachmentAttributeName)) {
        runs.append(runRecord(characters.size(), attributes));
        return;
    }
    // Text beside a picture keeps its font, colours and the rest, and loses only the attachment.
    Attributes besidePicture = attributes;
    besidePicture.remove(AttachmentAttributeName);
    const auto isPicture = [&](qsizetype at) {
        return characters[at] == QChar(AttachmentCharacter);
    };
    qsizetype from = 0;
    // Cuts the run wherever pictures and other characters meet, and goes one step past the end to
    // write the last stretch. "a", two pictures and "b" give records of length 1, 2 and 1, with
    // the attachment on the middle one.
    for (qsizetype at = 1; at <= characters.size(); ++at) {
        if (at < characters.size() && isPicture(at) == isPicture(from))
            continue;
        runs.append(runRecord(at - from, isPicture(from) ? attributes : besidePicture));
        from = at;
    }
}

} // namespace

QByteArray AttributedTextArchive::archive(const AttributedString &text)
{
    ArchiveRecord root(kAttributedTextClass, kAttributedTextVersion);
    root.setString("string", text.string());
    QList<ArchiveRecord> runs;
    // The call to string() above has already closed the gap, so taking a view of each run moves no
    // characters.
    text.runs().enumerate(Range{0, text.length()}, [&](Range range, const Attributes &attributes) {
        appendRunRecords(runs, text.view(range), attributes);
        return true;
    });
    root.setRecords("runs", runs);
    return Archive::write(root);
}

std::optional<AttributedString> AttributedTextArchive::unarchive(const QByteArray &data,
                                                                 QString *fault)
{
    const ArchiveResult result = Archive::read(data, kAttributedTextClass, kAttributedTextVersion);
    if (!result)
        return fail(fault, result.message.isEmpty() ? QStringLiteral("not an archived text")
                                                    : result.message);
    const ArchiveRecord &root = *result.record;
    const auto string = root.string("string");
    if (!string)
        return fail(fault, QStringLiteral("the archive holds no text"));
    // Checked before the runs are read and the text is built, so an oversized string costs no
    // further work.
    if (string->size() > MaximumLength)
        return fail(fault,
                    QStringLiteral("the text is longer than %1 characters").arg(MaximumLength));
    const ArchiveListResult runs = root.records("runs", kRunClass, kAttributedTextVersion);
    if (!runs)
        return fail(fault, QStringLiteral("the text's runs are damaged"));
    // Every run must cover at least one character, so a longer list cannot be valid. An empty text
    // accepts only an empty list.
    if (runs.records->size() > string->size())
        return fail(fault, QStringLiteral("more runs than characters"));
    AttributedString text(*string);
    // Where the current run starts; the runs store lengths only, so their order places them.
    qsizetype at = 0;
    for (const ArchiveRecord &run : *runs.records) {
        const qint64 length = run.integer("length").value_or(0);
        // Compared with what is left, not by adding to at, so a huge length cannot overflow. At 6
        // in a text of 10 a length of 5 is refused and 4 accepted. A missing length reads as 0 and
        // is refused too.
        if (length <= 0 || length > string->size() - at)
            return fail(fault, QStringLiteral("a run's length lies outside the text"));
        const std::optional<Attributes> attributes = readAttributes(run);
        if (!attributes)
            return fail(fault, QStringLiteral("a run's attributes are damaged"));
        const Range range{at, qsizetype(length)};
        // Matches what appendRunRecords writes, where a run with an attachment consists of
        // attachment characters alone.
        if (attributes->contains(AttachmentAttributeName) &&
            !isAllAttachmentCharacters(QStringView(*string).mid(at, length)))
            return fail(fault, QStringLiteral("an attachment sits on other characters"));
        // The text was built without attributes, so a run that has none needs no call.
        if (!attributes->isEmpty())
            text.setAttributes(range, *attributes);
        at += length;
    }
    // The check in the loop keeps at from passing the end, so a difference here means that
    // characters at the end belong to no run. An empty text without runs passes.
    if (at != string->size())
        return fail(fault, QStringLiteral("the runs do not cover the text"));
    return text;
}

} // namespace platform

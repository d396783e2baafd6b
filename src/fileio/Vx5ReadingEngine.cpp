/*
 * Turns a file on disk into text with its format, encoding and line endings, or into a result that
 * says why it could not. There are two routes: readFromPath and readFromPath2 go through
 * readAnyFile to readFacts, while loadFromPath, which opens a document, goes to loadFacts. Both
 * settle the format from the file name, the rich reader and the type codes, then choose the
 * legacy, plain-text or rich branch, which fills the ReadResult passed along. FileFacts maps the
 * file once for the whole read, and withDigest checks the outcome at the end.
 */
#include "fileio/Vx5ReadingEngine.h"

#include "fileio/AttributeAdapter.h"
#include "fileio/ContentDigest.h"
#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/JustifiedTextMending.h"
#include "fileio/MappedFile.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/Vx5FormatReaders.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/ResourceForkStore.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// The rich readers, the stored records and the switches say "detect" or "none" with -1.
std::optional<platform::StringEncoding> encodingOrNone(qint64 encoding)
{
    if (encoding < 0)
        return std::nullopt;
    return platform::StringEncoding(encoding);
}

// Inverse of encodingOrNone. A detection the user cancelled also becomes -1 here, which is why the
// plain-text loaders test for -1 before they store an encoding.
qint64 encodingOrMinusOne(std::optional<platform::StringEncoding> encoding)
{
    return encoding ? qint64(*encoding) : -1;
}

constexpr quint32 clippingType = attributes::fourCharCode("clpt");
constexpr quint32 clippingCreator = attributes::fourCharCode("MACS");
constexpr quint32 simpleTextType = attributes::fourCharCode("ttro");
constexpr quint32 oldOwnCreator = attributes::fourCharCode("VLQ3");

bool isClipping(const ReadResult &result)
{
    return result.hfsFileType == clippingType && result.hfsFileCreator == clippingCreator;
}

// SimpleText: its own type, or plain 'TEXT' whose fork holds styles, or the older own format.
bool isSimpleText(const ReadResult &result)
{
    if (result.hfsFileType == simpleTextType || result.hfsFileCreator == oldOwnCreator)
        return true;
    // Type 'TEXT' alone proves nothing, so the resource fork is read, and only for this type.
    // Without a fork or a 'styl' resource the file keeps the format found by other means.
    if (result.hfsFileType != attributes::fourCharCode("TEXT"))
        return false;
    const std::optional<platform::ResourceFile> fork =
        platform::ResourceForkStore::read(result.path);
    return fork && fork->firstResourceOfType(platform::fourCharCode("styl"));
}

// Takes the result by value and hands it back, so the path, type codes and other fields filled so
// far survive beside the error. The path must already be set, because the file name in the error
// comes from it.
ReadResult failure(ReadResult result, const QString &title, const QString &message)
{
    result.ok = false;
    result.error = {title, message, QFileInfo(result.path).fileName()};
    return result;
}

// RTF and HTML are left out because they are text underneath: when the rich reader fails on them,
// formatAfterRead can still send them to the plain-text loader.
bool isBinaryRichFormat(const QString &format)
{
    return format == DocumentFormat::Word || format == DocumentFormat::OfficeOpenXML ||
           format == DocumentFormat::OpenDocument || format == DocumentFormat::WebArchive ||
           format == DocumentFormat::RTFD;
}

// A damaged binary document read as plain text would show bytes and could be saved over it.
bool isRefusedBinaryRead(const RichTextRead &read)
{
    return !read.ok && isBinaryRichFormat(read.format);
}

ReadResult unreadable(ReadResult result)
{
    return failure(std::move(result), QStringLiteral("The file could not be read."),
                   QStringLiteral("The file does not exist or cannot be read."));
}

// Used when a legacy reader gives neither text nor a fault, as the empty LegacyRead of
// UnsupportedFormatReaders does.
ReadResult unsupported(ReadResult result)
{
    return failure(std::move(result), QStringLiteral("The file could not be read."),
                   QStringLiteral("This document format cannot be read yet."));
}

// A damaged file of a binary format: loaded as text it would show noise, and a save would
// write that noise over what may still be recovered.
ReadResult damaged(ReadResult result, const QString &fault)
{
    return failure(std::move(result), QStringLiteral("The file could not be read."),
                   fault.isEmpty() ? QStringLiteral("The file is damaged.") : fault);
}

ReadResult decodingFailure(ReadResult result)
{
    return failure(std::move(result), QStringLiteral("Failed to convert to unicode."),
                   QStringLiteral("Original text contains illegal codes that can't be converted "
                                  "to unicode."));
}

// The contents decoded in the result's encoding (as the detection may have decoded them
// already); on failure the result says why.
std::optional<QString> decodeContents(const QByteArray &contents,
                                      const Vx5EncodingDetector &detector, ReadResult &result)
{
    // The caller must have set the encoding; reading an empty optional here is undefined. For
    // UTF-8 the text left over from detection is tried first, and the bytes are decoded only when
    // there is none.
    const platform::StringEncoding encoding = *result.format.encoding;
    std::optional<QString> decoded;
    if (encoding == platform::StringEncodings::UTF8)
        decoded = detector.takeDecodedUTF8(contents);
    if (!decoded)
        decoded = encodings::decode(contents, encoding);
    if (!decoded)
        result = decodingFailure(std::move(result));
    return decoded;
}

// A rich reader leaves a line feed before each page break; the page break alone ends the line.
void removeLFBeforePageBreak(QString &text)
{
    text.replace(QStringLiteral("\n\f"), QStringLiteral("\f"));
}

void removeLFBeforePageBreak(platform::AttributedString &text)
{
    const QString pair = QStringLiteral("\n\f");
    // Works from the end, so a removal does not shift the positions still to be searched. At index
    // 0 the loop ends by hand, because Qt takes a start of -1 as the last character and would
    // begin again from the end.
    for (qsizetype at = text.string().lastIndexOf(pair); at >= 0;
         at = at > 0 ? text.string().lastIndexOf(pair, at - 1) : -1)
        text.replaceCharacters(platform::Range{at, 1}, QString());
}

// Refuses folders, except those with the suffix rtfd in any letter case: "Notes.RTFD" passes, a
// folder "Notes" does not. Ordinary files and missing paths pass, and are dealt with later in the
// read.
bool isDefaultExcluded(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.suffix().compare(QStringLiteral("rtfd"), Qt::CaseInsensitive) != 0;
}

} // namespace

struct Vx5ReadingEngine::FileFacts
{
    // Members are initialised in the order they are declared, and each step leans on earlier ones:
    // regular decides whether to map, file supplies contents, and contentsRead decides whether
    // there is a real digest. Reordering the fields would use values not yet set. A folder or
    // missing file gets an empty MappedFile and contentsRead false.
    explicit FileFacts(const QFileInfo &info)
        : exists(info.exists()), regular(info.isFile()),
          file(std::make_shared<MappedFile>(regular ? MappedFile(info.filePath()) : MappedFile())),
          contents(file->bytes()), contentsRead(regular && file->ok()),
          digest(contentsRead ? ContentDigest(contents, file) : ContentDigest())
    {
    }

    bool exists = false;
    bool regular = false;
    std::shared_ptr<const MappedFile> file; // kept by contents' readers: this read, the digest
    QByteArray contents;                    // the bytes of file
    bool contentsRead = false;
    ContentDigest digest;
};

ReadingSettings ReadingSettings::fromUserDefaults(const platform::UserDefaults &defaults,
                                                  const Vx5OpenOptions &openOptions)
{
    ReadingSettings settings;
    settings.openOptions = openOptions;
    settings.detection = DetectionSettings::fromUserDefaults(defaults);
    settings.fixUps = JapaneseFixUpSwitches::fromUserDefaults(defaults);
    // The stored preference is kept beside openOptions.sniffOrNot, which may have been changed for
    // one open. readFromPath decides by this one whether to detect first, while the plain-text
    // loaders ask sniffOrNot.
    settings.sniffEncoding = defaults.boolForKey(settingskey::sniffEncoding);
    settings.defaultLineEndings =
        lineEndingFromNumber(defaults.integerForKey(settingskey::defaultLineEndings));
    settings.richFontName = defaults.stringForKey(settingskey::richFontName);
    settings.workaroundArabicBug = defaults.boolForKey(settingskey::workaroundArabicBug);
    return settings;
}

// The detector is built from m_settings.detection, not from the parameter, which has been moved
// from by then. So m_settings must stay declared before m_detector.
Vx5ReadingEngine::Vx5ReadingEngine(ReadingSettings settings, Vx5EncodingQuestions *questions,
                                   Vx5FormatReaders *readers)
    : m_settings(std::move(settings)), m_questions(questions), m_readers(readers),
      m_detector(m_settings.detection, questions), m_isExcludeFile(isDefaultExcluded)
{
    // The lambda holds this, so the engine must stay at one address for as long as the detector
    // can call it.
    m_detector.setRecordedEncoding([this](const QString &path, const QByteArray &contents) {
        return encodingOrNone(recordedEncoding(path, contents));
    });
    // Readers passed in are only borrowed and must outlive the engine. With none given, the engine
    // owns a fallback, so m_readers is never null when the read methods use it.
    if (!m_readers) {
        m_ownReaders = std::make_unique<UnsupportedFormatReaders>();
        m_readers = m_ownReaders.get();
    }
}

Vx5ReadingEngine::~Vx5ReadingEngine() = default;

// Replaces the lookup installed by the constructor, including its shortcut through the records
// that loadFromPath has already loaded.
void Vx5ReadingEngine::setRecordedEncoding(Vx5EncodingDetector::RecordedEncoding source)
{
    m_detector.setRecordedEncoding(std::move(source));
}

qint64 Vx5ReadingEngine::recordedEncoding(const QString &path, const QByteArray &contents) const
{
    // While loadFacts runs, the records it was given answer for that file, and the digest is
    // passed as a function so that it need only be worked out if a record has to be compared with
    // it. Any other path, or a read through readFacts, goes to the resource fork.
    if (m_openingRead && m_openingRead->path == path)
        return ResourceForkAttributes::encodingFromRecords(
            m_openingRead->records, path, [this] { return m_openingDigest->value(); });
    return ResourceForkAttributes::encodingFromResourceFork(path, contents);
}

Vx5ReadingEngine::FileFacts Vx5ReadingEngine::factsOf(const QString &path) const
{
    return FileFacts(QFileInfo(path));
}

// Runs after the text is made, since only then can a change during the read be noticed for all the
// bytes used. A file that changed turns even a successful result into a failure. Folders get no
// digest.
ReadResult Vx5ReadingEngine::withDigest(ReadResult result, FileFacts &facts)
{
    if (facts.regular && facts.contentsRead)
        result.md5Digest = facts.digest;
    // The text is made: a cut found now concerns what it was made of. (A cut met by the digest
    // still at work later means the file has changed since, which the digest then tells.)
    if (facts.file->changedWhileRead())
        return failure(std::move(result), QStringLiteral("The file could not be read."),
                       QStringLiteral("The file was cut short by another application while it "
                                      "was read."));
    facts.file->releaseReadPages();
    return result;
}

// Gives -1 only when detection ran and yielded nothing. With detection off, the encoding from the
// open options is returned and the contents are not looked at.
qint64 Vx5ReadingEngine::detectOrDefault(const QString &path, const QByteArray &contents, int flags,
                                         bool detect) const
{
    if (!detect)
        return platform::numberOf(m_settings.openOptions.nsEncodingForPlainText);
    return encodingOrMinusOne(m_detector.sniffEncodingData(path, contents, flags));
}

// Shared last step of both plain-text loaders; result.format.encoding must be set. The byte order
// mark is looked for in the raw bytes, and line endings are made uniform before the fix-ups run.
// Callers must record the original line endings first, because the text no longer shows them
// afterwards.
void Vx5ReadingEngine::adoptDecodedText(const QByteArray &contents, QString decoded,
                                        ReadResult &result) const
{
    const platform::StringEncoding encoding = *result.format.encoding;
    result.format.byteOrderMark = encodings::startsWithByteOrderMark(contents, encoding);
    result.text = normalizeLineEndings(std::move(decoded));
    applyReadingFixUps(result.text, encoding, m_settings.fixUps);
    result.format.isRichText = false;
    result.ok = true;
}

bool Vx5ReadingEngine::loadPlainTextRepresentation(const QByteArray &contents,
                                                   const QString &format, const QString &path,
                                                   int withGUI, ReadResult &result) const
{
    result.fileType = format;
    result.format.lineEndings = SniffLineBreakType(contents);
    if (result.format.lineEndings == LineEndingNone)
        result.format.lineEndings = m_settings.defaultLineEndings;
    // An encoding already in the result stands only when withGUI is 0. For example, readFromPath2
    // passes 0 and a loader encoding, so nothing is detected; a nonzero withGUI detects again even
    // if readFacts has just done so.
    if (withGUI != 0 || !result.format.encoding) {
        const qint64 detected =
            detectOrDefault(path, contents, withGUI, m_settings.openOptions.sniffOrNot);
        // No encoding means the user cancelled: the result is marked cancelled and carries no
        // error text, so a caller can tell this from a failure.
        if (detected == -1) {
            result.format.encoding.reset();
            result.cancelled = true;
            return false;
        }
        result.format.encoding = platform::StringEncoding(detected);
    }
    auto decoded = decodeContents(contents, m_detector, result);
    if (!decoded)
        return false;
    adoptDecodedText(contents, std::move(*decoded), result);
    return true;
}

// Plain-text loader for documents. Unlike loadPlainTextRepresentation it ignores any encoding
// already in the result, allows all detection dialogs, and leaves fileType as the caller set it.
bool Vx5ReadingEngine::loadDocumentPlainText(const QByteArray &contents, ReadResult &result) const
{
    const qint64 detected =
        detectOrDefault(result.path, contents, SniffAllDialogs, m_settings.openOptions.sniffOrNot);
    if (detected == -1) {
        result.format.encoding.reset();
        result.cancelled = true;
        return false;
    }
    result.format.encoding = platform::StringEncoding(detected);
    auto decoded = decodeContents(contents, m_detector, result);
    if (!decoded)
        return false;
    // Line endings are judged on the decoded text here, not on the bytes, and before
    // adoptDecodedText takes the string and normalises it. Text without any line break gets the
    // user's default.
    result.format.lineEndings = lineEndingType(*decoded);
    if (result.format.lineEndings == LineEndingNone)
        result.format.lineEndings = m_settings.defaultLineEndings;
    adoptDecodedText(contents, std::move(*decoded), result);
    return true;
}

LegacyRequest Vx5ReadingEngine::legacyRequest(const QString &path, const QByteArray &contents,
                                              bool documentForm) const
{
    const Vx5OpenOptions &options = m_settings.openOptions;
    LegacyRequest request;
    request.path = path;
    request.contents = contents;
    request.documentForm = documentForm;
    request.sniffOrNot = options.sniffOrNot;
    request.nsEncodingForPlainText = options.nsEncodingForPlainText;
    request.defaultLineEndings = m_settings.defaultLineEndings;
    request.fixUps = m_settings.fixUps;
    request.richFontName = m_settings.richFontName;
    // The request calls back into this engine's detector, so it must not be kept beyond the
    // engine's life.
    request.detectEncoding = [this](const QString &file, const QByteArray &bytes, int flags) {
        return m_detector.sniffEncodingData(file, bytes, flags);
    };
    return request;
}

bool Vx5ReadingEngine::readWithLegacyReader(LegacyRead read, const LegacyRequest &request,
                                            ReadResult &result) const
{
    // This is tested before ok and the other flags, because a missing fork is not a failure: the
    // same contents are simply read again as plain text.
    if (read.forkUnreadable) {
        // Without a fork there is nothing but the text: the plain-text loader reads it.
        if (request.documentForm)
            return loadDocumentPlainText(request.contents, result);
        // The plain loader takes its encoding from the result, so the one in the request is put
        // back first; withGUI then decides whether it stands.
        result.format.setEncodingNumber(request.encoding);
        return loadPlainTextRepresentation(request.contents, result.fileType, result.path,
                                           request.withGUI, result);
    }
    if (read.cancelled) {
        result.cancelled = true;
        return false;
    }
    if (read.undecodable) {
        result = decodingFailure(std::move(result));
        return false;
    }
    if (!read.ok) {
        result = read.fault.isEmpty()
                     ? unsupported(std::move(result))
                     : failure(std::move(result), QStringLiteral("The file could not be read."),
                               read.fault);
        return false;
    }
    result.text = normalizeLineEndings(std::move(read.text));
    result.hasAttributes = read.hasAttributes;
    if (read.hasAttributes)
        result.attributedText = std::move(read.attributedText);
    result.format.isRichText = read.isRichText;
    result.format.setEncodingNumber(read.encoding);
    result.format.lineEndings = read.lineEndings;
    // The caller has already chosen a type code, and 0 leaves it alone. Likewise the converted
    // flag is only ever added to: loadFacts sets it for SimpleText before calling, and a reader
    // that says false must not clear it.
    if (read.documentTypeCode != 0)
        result.documentTypeCode = read.documentTypeCode;
    result.convertedDocument = result.convertedDocument || read.convertedDocument;
    if (!read.documentAttributes.isEmpty())
        result.documentAttributes = read.documentAttributes;
    result.ok = true;
    return true;
}

// The older own format, or SimpleText of another creator read with its styles.
bool Vx5ReadingEngine::readSimpleText(const QByteArray &contents, bool documentForm,
                                      const ReadSwitches &switches, ReadResult &result) const
{
    const bool older = result.hfsFileCreator == oldOwnCreator;
    LegacyRequest request = legacyRequest(result.path, contents, documentForm);
    request.simpleText = !older;
    request.forcePlain = switches.forcePlain;
    // The option to open the older format as plain text is passed on for documents only; other
    // reads say the same through forcePlain. A document also starts with no encoding and all
    // dialogs allowed, while other reads keep the encoding found so far.
    request.loadVx4AsPlainText = documentForm && m_settings.openOptions.loadVx4AsPlainText;
    request.withGUI = documentForm ? int(SniffAllDialogs) : switches.withGUI;
    request.encoding = documentForm ? platform::NoEncoding : result.format.encodingNumber();
    result.documentTypeCode = older ? DocumentTypeOldOwnFormat : DocumentTypeSimpleText;
    return readWithLegacyReader(m_readers->loadOldVelloxRepresentation(request), request, result);
}

void Vx5ReadingEngine::applyRichRead(const RichTextRead &read, bool cleanUpUnlessAuthor,
                                     ReadResult &result) const
{
    result.text = read.text;
    result.hasAttributes = read.hasAttributes;
    if (read.hasAttributes)
        result.attributedText = read.attributedText;
    result.documentAttributes = read.documentAttributes;
    result.picturesLeftOut = read.picturesLeftOut;
    // The two routes know a writer that adds no line feed by different signs. readFacts passes
    // true and looks for an author attribute; loadFacts passes false and looks at CocoaRTFVersion,
    // where 102 or a missing value (read as 0) removes line feeds and 103 keeps them.
    const bool keepLineFeeds =
        read.keepsLineFeedsBeforePageBreaks ||
        (cleanUpUnlessAuthor
             ? read.documentAttributes.contains(QStringLiteral("NSAuthorDocumentAttribute"))
             : read.documentAttributes.value(QStringLiteral("CocoaRTFVersion")).toDouble() > 102);
    if (!keepLineFeeds) {
        removeLFBeforePageBreak(result.text);
        if (result.hasAttributes)
            removeLFBeforePageBreak(result.attributedText);
    }
    result.format.isRichText = true;
    // Rich text has no plain-text encoding, so one set by an earlier detection is dropped.
    result.format.encoding.reset();
    result.ok = true;
}

// What the rich reader could not read is loaded as plain text, except binary formats, whose
// open fails; HTML that could not be read as rich text is read as its source.
QString Vx5ReadingEngine::formatAfterRead(const RichTextRead &read, const ReadSwitches &switches)
{
    // The format is kept even when unread if the plain loader will take it anyway, so HTML shown
    // as source is still reported as HTML. Unread RTF becomes plain text unless ignoreRich already
    // sends it there. Binary formats keep their name so that the caller can refuse them.
    if (read.ok || goesToPlainLoader(read.format, switches) || isBinaryRichFormat(read.format))
        return read.format;
    return DocumentFormat::PlainText;
}

bool Vx5ReadingEngine::goesToPlainLoader(const QString &format, const ReadSwitches &switches)
{
    return format == DocumentFormat::PlainText ||
           (switches.ignoreRich && format == DocumentFormat::RTF) ||
           (!switches.htmlAsRich && format == DocumentFormat::HTML);
}

ReadResult Vx5ReadingEngine::readFromPath(const QString &path, bool forcePlain, int withGUI) const
{
    const Vx5OpenOptions &options = m_settings.openOptions;
    ReadSwitches switches;
    switches.excludeTest = true;
    switches.nameShortCut = true;
    switches.ignoreRich = options.ignoreRichTextCommand;
    switches.htmlAsRich = options.loadHTMLasRichtext;
    switches.forcePlain = forcePlain;
    switches.simpleTextAsPlain = options.loadSimpleTextAsPlaintext;
    switches.detectFirst = m_settings.sniffEncoding;
    // With detection switched off the flag word is forced to 0, so the caller's wish for dialogs
    // has no effect, and the rich reader is given the default encoding instead of a detected one.
    switches.withGUI = m_settings.sniffEncoding ? withGUI : 0;
    if (!m_settings.sniffEncoding)
        switches.readerEncoding = platform::numberOf(options.nsEncodingForPlainText);
    return readAnyFile(path, switches);
}

ReadResult Vx5ReadingEngine::readFromPath2(const QString &path, platform::StringEncoding encoding,
                                           bool ignoreRich, bool loadVx4AsPlain,
                                           bool loadSimpleTextAsPlain, bool loadHTMLAsRich) const
{
    ReadSwitches switches;
    switches.ignoreRich = ignoreRich;
    switches.htmlAsRich = loadHTMLAsRich;
    // The plain-text choice for the older format travels as forcePlain, which readSimpleText hands
    // to the legacy reader. The given encoding goes to both the rich reader and the plain loader.
    switches.forcePlain = loadVx4AsPlain;
    switches.simpleTextAsPlain = loadSimpleTextAsPlain;
    switches.readerEncoding = platform::numberOf(encoding);
    switches.loaderEncoding = platform::numberOf(encoding);
    switches.withGUI = 0;
    return readAnyFile(path, switches);
}

ReadResult Vx5ReadingEngine::readAnyFile(const QString &givenPath,
                                         const ReadSwitches &switches) const
{
    ReadResult result;
    result.path = resolveAliasFile(cleanedUpPath(givenPath));
    // An alias that cannot be resolved leaves an empty path; the given one is restored so that the
    // error can name the file.
    if (result.path.isEmpty()) {
        result.path = givenPath;
        return unreadable(std::move(result));
    }
    if (switches.excludeTest && m_isExcludeFile && m_isExcludeFile(result.path))
        return failure(std::move(result), QStringLiteral("The file could not be read."),
                       QStringLiteral("Files of this kind are not opened as text."));
    FileFacts facts = factsOf(result.path);
    // Only a regular file that could not be read fails here. A folder such as an RTFD package goes
    // on to the rich reader with no contents, and a path that turns out to need the plain loader
    // is refused there.
    if (facts.regular && !facts.contentsRead)
        return unreadable(std::move(result));
    return withDigest(readFacts(std::move(result), facts, switches), facts);
}

ReadResult Vx5ReadingEngine::readFacts(ReadResult result, const FileFacts &facts,
                                       const ReadSwitches &switches) const
{
    // Detection may run twice over these bytes, first without flags for the rich reader and then
    // with withGUI in the plain loader, so the scope covers the whole read.
    const Vx5EncodingDetector::SameBytesScope sameBytes(m_detector);
    fillFileFields(result);

    qint64 readerEncoding = switches.readerEncoding;
    result.format.encoding = encodingOrNone(switches.loaderEncoding);
    if (switches.detectFirst && facts.regular) {
        readerEncoding =
            encodingOrMinusOne(m_detector.sniffEncodingData(result.path, facts.contents, 0));
        result.format.encoding = encodingOrNone(readerEncoding);
    }

    // A name that settles the type spares the call to the rich reader; an empty format means the
    // name did not decide and the contents must.
    QString format = facts.regular && switches.nameShortCut
                         ? documentTypeFromFileName(result.path, switches.htmlAsRich)
                         : QString();
    RichTextRead rich;
    rich.format = format;
    rich.ok = true;
    ReadSwitches effective = switches;
    if (format.isEmpty()) {
        rich = m_readers->readRichText(result.path, facts.contents, readerEncoding);
        // HTML the rich reader could not read loses its rich switch here, so goesToPlainLoader
        // accepts it and its source is shown. The caller's switches stay unchanged.
        effective.htmlAsRich = switches.htmlAsRich && rich.ok;
        format = formatAfterRead(rich, effective);
        // Stops before the type codes are looked at, which could otherwise send a damaged binary
        // file on to the SimpleText or plain-text branch.
        if (isRefusedBinaryRead(rich))
            return damaged(std::move(result), rich.fault);
    }
    if (isSimpleText(result))
        format = DocumentFormat::SimpleText;
    result.fileType = format;
    result.documentTypeCode = documentTypeCodeForFormat(format, result.documentTypeCode);

    // Clippings are tested first, so type and creator together outrank whatever format was found.
    // The request carries no contents, and the reader's true or false is ignored because the
    // result already holds the outcome.
    if (isClipping(result)) {
        result.documentTypeCode = DocumentTypeTextClipping;
        LegacyRequest request = legacyRequest(result.path, {}, false);
        request.withGUI = switches.withGUI;
        request.encoding = result.format.encodingNumber();
        readWithLegacyReader(m_readers->loadTextClipping(request), request, result);
        return result;
    }
    if (format == DocumentFormat::SimpleText) {
        // The switch for plain SimpleText does not apply to files of the older own creator: these
        // go to the legacy reader in either case, and forcePlain is passed along for it to act on.
        if (result.hfsFileCreator == oldOwnCreator || !switches.simpleTextAsPlain) {
            readSimpleText(facts.contents, false, switches, result);
            return result;
        }
        format = DocumentFormat::PlainText;
    }
    if (goesToPlainLoader(format, effective)) {
        if (!facts.regular)
            return unreadable(std::move(result));
        loadPlainTextRepresentation(facts.contents, format, result.path, switches.withGUI, result);
        return result;
    }
    if (!rich.ok)
        return damaged(std::move(result), rich.fault);
    if (format == DocumentFormat::HTML)
        result.documentTypeCode = DocumentTypeHTMLRich;
    applyRichRead(rich, true, result);
    return result;
}

// Must run before isClipping and isSimpleText, which judge by the type and creator stored here.
void Vx5ReadingEngine::fillFileFields(ReadResult &result) const
{
    const attributes::TypeAndCreator hfs = attributes::hfsTypeAndCreator(result.path);
    result.hfsFileType = hfs.type;
    result.hfsFileCreator = hfs.creator;
    result.fileModificationDate = QFileInfo(result.path).lastModified();
}

ReadResult Vx5ReadingEngine::loadFromPath(const QString &path) const
{
    ReadResult result;
    result.path = path;
    FileFacts facts = factsOf(path);
    // The path is used as given, with no alias resolved and no exclusion test, so a missing file
    // is caught here rather than in the branches. Folders pass, for the rich reader.
    if (!facts.exists || (facts.regular && !facts.contentsRead))
        return unreadable(std::move(result));
    // Read once here for both the encoding detection and the document that opens the file.
    result.forkFile = ResourceForkAttributes::forkFilePath(path);
    result.records = ResourceForkAttributes::loadRecords(result.forkFile);
    return withDigest(loadFacts(std::move(result), facts), facts);
}

ReadResult Vx5ReadingEngine::loadFacts(ReadResult result, FileFacts &facts) const
{
    // For the length of this call recordedEncoding can use the loaded records and the digest. Both
    // pointers are set together because it follows the second whenever the first is set, and the
    // rollback clears them on every return, before the result they point to is gone.
    const QScopedValueRollback<const ReadResult *> opening(m_openingRead, &result);
    const QScopedValueRollback<ContentDigest *> openingDigest(m_openingDigest, &facts.digest);
    const Vx5EncodingDetector::SameBytesScope sameBytes(m_detector);
    const Vx5OpenOptions &options = m_settings.openOptions;
    const QString path = result.path;
    fillFileFields(result);

    ReadSwitches switches;
    switches.ignoreRich = options.ignoreRichTextCommand;
    switches.htmlAsRich = options.loadHTMLasRichtext;
    // The suffix must be lower case to match. "a.rtf" skips the rich reader and is typed as plain
    // text; "a.RTF" goes through it and, if found to be RTF, is still loaded as source but keeps
    // the RTF type.
    const bool readRTFAsSource = options.ignoreRichTextCommand && facts.regular &&
                                 QFileInfo(path).suffix() == QStringLiteral("rtf");
    QString format;
    RichTextRead rich;
    if (facts.regular &&
        documentTypeFromFileName(path, options.loadHTMLasRichtext) == DocumentFormat::HTML) {
        format = DocumentFormat::HTML;
    } else if (readRTFAsSource) {
        format = DocumentFormat::PlainText;
    } else {
        // The rich reader gets a detected encoding only for regular files with detection on;
        // otherwise it gets the default from the open options. Flags of 0 are used here, and the
        // dialogs are left to loadDocumentPlainText.
        const qint64 characterEncoding =
            options.sniffOrNot && facts.regular
                ? encodingOrMinusOne(m_detector.sniffEncodingData(path, facts.contents, 0))
                : qint64(options.nsEncodingForPlainText);
        rich = m_readers->readRichText(path, facts.contents, characterEncoding);
        switches.htmlAsRich = switches.htmlAsRich && rich.ok;
        format = formatAfterRead(rich, switches);
        if (isRefusedBinaryRead(rich))
            return damaged(std::move(result), rich.fault);
        result.documentAttributes = rich.documentAttributes;
    }
    if (isSimpleText(result))
        format = DocumentFormat::SimpleText;
    result.fileType = format;
    result.documentTypeCode = documentTypeCodeForFormat(format, result.documentTypeCode);
    // The sign carries the meaning: 1 marks a converted document, -1 a lossy one, and 0 or a
    // missing attribute neither.
    const int converted = result.documentAttributes.value(QStringLiteral("Converted")).toInt();
    result.convertedDocument = converted > 0;
    result.lossy = converted < 0;

    if (isClipping(result)) {
        result.documentTypeCode = DocumentTypeTextClipping;
        result.documentAttributes.clear();
        LegacyRequest request = legacyRequest(path, {}, true);
        request.withGUI = SniffAllDialogs;
        readWithLegacyReader(m_readers->loadTextClipping(request), request, result);
        return result;
    }
    if (format == DocumentFormat::SimpleText) {
        // The attributes came from the rich reader, which is not the one that will supply this
        // text, so they are dropped. The converted mark stays even when the file is then loaded as
        // plain text.
        result.documentAttributes.clear();
        result.convertedDocument = true;
        if (result.hfsFileCreator == oldOwnCreator || !options.loadSimpleTextAsPlaintext) {
            readSimpleText(facts.contents, true, switches, result);
            return result;
        }
        format = DocumentFormat::PlainText;
    }
    if (goesToPlainLoader(format, switches)) {
        if (!facts.regular)
            return unreadable(std::move(result));
        // Failure and cancelling are both recorded in the result, so the returned bool is not
        // needed.
        loadDocumentPlainText(facts.contents, result);
        return result;
    }
    if (!rich.ok)
        return damaged(std::move(result), rich.fault);
    if (format == DocumentFormat::HTML)
        result.documentTypeCode = DocumentTypeHTMLRich;
    applyRichRead(rich, false, result);
    // Done after applyRichRead, since the attributed text is only in the result from then on.
    // Plain text and rich text without attributes have nothing to mend.
    if (m_settings.workaroundArabicBug && result.hasAttributes)
        mendJustifiedTextAlignment(result.attributedText);
    return result;
}

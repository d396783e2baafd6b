// The reading engine: turns a file into text and says what it read (format, encoding, line
// endings, HFS type and creator, digest). Two forms share one design: readFromPath for reads
// without a window (multi-file find, the mark list, inserting a file), and loadFromPath whose
// result the document applies to itself. readFromPath2 is the reduced reader of the revert
// preview. Questions about the encoding go through Vx5EncodingQuestions, formats other than
// plain text and HTML source through Vx5FormatReaders.
#pragma once

#include "fileio/ContentDigest.h"

#include "fileio/FileFormat.h"
#include "fileio/JapaneseFixUps.h"
#include "fileio/LineEndings.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/Vx5EncodingDetector.h"
#include "fileio/Vx5OpenOptions.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class Vx5EncodingQuestions;
class Vx5FormatReaders;
struct LegacyRead;
struct LegacyRequest;
struct RichTextRead;

struct ReadingSettings
{
    Vx5OpenOptions openOptions;
    DetectionSettings detection;
    JapaneseFixUpSwitches fixUps;
    bool sniffEncoding = true; // Vx5SniffEncoding, read directly by readFromPath
    LineEnding defaultLineEndings = LineEnding::LF; // Vx5DefaultLineEndings
    QString richFontName;                           // Vx5RichFontName
    bool workaroundArabicBug = false; // Vx5WorkaroundArabicBug: the document's reads only

    static ReadingSettings fromUserDefaults(const platform::UserDefaults &defaults,
                                            const Vx5OpenOptions &openOptions);
};

struct ReadError
{
    QString title; // "Failed to convert to unicode." and the like
    QString message;
    QString fileName;
};

struct ReadResult
{
    bool ok = false;
    bool cancelled = false; // the user cancelled an encoding question: no error to report
    ReadError error;        // when neither ok nor cancelled

    QString path; // the file read (cleaned up and resolved by readFromPath)
    QString text; // line endings are LF
    // Rich text read with its attributes (text is then its string); empty otherwise.
    platform::AttributedString attributedText;
    bool hasAttributes = false;
    FileFormat format;
    int documentTypeCode = -1;
    QString fileType; // the format string (DocumentFormat)
    bool convertedDocument = false;
    bool lossy = false;
    int picturesLeftOut = 0; // shown as placeholders: the document's pictures passed its bounds
    quint32 hfsFileType = 0;
    quint32 hfsFileCreator = 0;
    QDateTime fileModificationDate;
    ContentDigest md5Digest; // empty when the path is no regular file; value() may wait
    QVariantMap documentAttributes;
    // The file's per-file records as loadFromPath read them, once, from forkFile; forkFile is
    // empty when they were not read.
    QString forkFile;
    ResourceForkAttributes::Records records;
};

class Vx5ReadingEngine
{
public:
    using ExcludeTest = std::function<bool(const QString &path)>;

    // questions may be null (no dialog is ever shown); readers null means none but plain text.
    Vx5ReadingEngine(ReadingSettings settings, Vx5EncodingQuestions *questions,
                     Vx5FormatReaders *readers);
    ~Vx5ReadingEngine();

    void setExcludeTest(ExcludeTest test) { m_isExcludeFile = std::move(test); }
    // The encoding kept in the file's own record (its resource fork or "._" sidecar) comes first;
    // this replaces where it is looked up.
    void setRecordedEncoding(Vx5EncodingDetector::RecordedEncoding source);

    // withGUI is the detection's flag word: 0 no dialogs, 7 all of them.
    ReadResult readFromPath(const QString &path, bool forcePlain, int withGUI) const;
    ReadResult readFromPath2(const QString &path, platform::StringEncoding encoding,
                             bool ignoreRich, bool loadVx4AsPlain, bool loadSimpleTextAsPlain,
                             bool loadHTMLAsRich) const;
    ReadResult loadFromPath(const QString &path) const;

    // The plain-text loader of readFromPath: decodes contents into result (encoding in and out:
    // none or a withGUI other than 0 detects it).
    bool loadPlainTextRepresentation(const QByteArray &contents, const QString &format,
                                     const QString &path, int withGUI, ReadResult &result) const;

private:
    struct FileFacts;
    // How one read differs between readFromPath and readFromPath2.
    struct ReadSwitches
    {
        bool excludeTest = false;
        bool nameShortCut = false;
        bool ignoreRich = false;
        bool htmlAsRich = false;
        bool forcePlain = false;
        bool simpleTextAsPlain = false;
        bool detectFirst = false;   // detect (without dialogs) before the format is known
        qint64 readerEncoding = -1; // the encoding the rich reader is given for plain text
        qint64 loaderEncoding = -1; // the encoding the plain loader starts from
        int withGUI = 0;
    };
    static QString formatAfterRead(const RichTextRead &read, const ReadSwitches &switches);
    static bool goesToPlainLoader(const QString &format, const ReadSwitches &switches);
    ReadResult readAnyFile(const QString &path, const ReadSwitches &switches) const;
    ReadResult readFacts(ReadResult result, const FileFacts &facts,
                         const ReadSwitches &switches) const;
    ReadResult loadFacts(ReadResult result, FileFacts &facts) const;
    FileFacts factsOf(const QString &path) const;
    static ReadResult withDigest(ReadResult result, FileFacts &facts);
    void fillFileFields(ReadResult &result) const;
    // Takes the decoded text over (unshared, so the fix-ups change it in place).
    void adoptDecodedText(const QByteArray &contents, QString decoded, ReadResult &result) const;
    qint64 detectOrDefault(const QString &path, const QByteArray &contents, int flags,
                           bool detect) const;
    bool loadDocumentPlainText(const QByteArray &contents, ReadResult &result) const;
    LegacyRequest legacyRequest(const QString &path, const QByteArray &contents,
                                bool documentForm) const;
    bool readSimpleText(const QByteArray &contents, bool documentForm, const ReadSwitches &switches,
                        ReadResult &result) const;
    bool readWithLegacyReader(LegacyRead read, const LegacyRequest &request,
                              ReadResult &result) const;
    void applyRichRead(const RichTextRead &read, bool cleanUpUnlessAuthor,
                       ReadResult &result) const;
    qint64 recordedEncoding(const QString &path, const QByteArray &contents) const;

    ReadingSettings m_settings;
    Vx5EncodingQuestions *m_questions;
    Vx5FormatReaders *m_readers;
    std::unique_ptr<Vx5FormatReaders> m_ownReaders;
    Vx5EncodingDetector m_detector;
    ExcludeTest m_isExcludeFile;
    // The read loadFromPath is making: its records answer the detection's question.
    mutable const ReadResult *m_openingRead = nullptr;
    mutable ContentDigest *m_openingDigest = nullptr;
};

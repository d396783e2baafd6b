// Finds the encoding of a plain-text file: the editor's own per-file record, the
// "com.apple.TextEncoding" attribute, then the bytes, asking the user through
// Vx5EncodingQuestions where the flag word allows.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class EncodingSniffer;
class Vx5EncodingQuestions;
namespace platform {
class UserDefaults;
}

// Bits of the flag word: which questions may be asked.
enum SniffDialogFlag : int {
    SniffAskWhenNothingFound = 1,
    SniffAskWhenSeveralFound = 2,
    SniffConfirmNonDefault = 4,
    SniffAllDialogs = 7,
};

struct DetectionSettings
{
    QList<platform::StringEncoding> enabledSniffers; // Vx5EnabledSniffers, Cocoa numbers
    // Vx5DefaultEncodingValue
    platform::StringEncoding defaultEncoding = platform::StringEncodings::UTF8;
    bool alertNonDefaultEncoding = true; // Vx5AlertNonDefaultEncoding

    static DetectionSettings fromUserDefaults(const platform::UserDefaults &defaults);
};

class Vx5EncodingDetector
{
public:
    // Longer data is judged on its first this many bytes.
    static constexpr qsizetype analysedLength = 500000;

    // The encoding kept in the file's own record when that record fits these contents.
    using RecordedEncoding = std::function<std::optional<platform::StringEncoding>(
        const QString &path, const QByteArray &contents)>;

    explicit Vx5EncodingDetector(DetectionSettings settings,
                                 Vx5EncodingQuestions *questions = nullptr);

    void setRecordedEncoding(RecordedEncoding source) { m_recordedEncoding = std::move(source); }

    // Cocoa encoding of the file; nullopt when the user cancelled a question.
    std::optional<platform::StringEncoding>
    sniffEncodingData(const QString &path, const QByteArray &contents, int flags) const;
    // The same from the bytes alone.
    std::optional<platform::StringEncoding>
    sniffEncodingFromNSData(const QByteArray &data, int flags, const QString &fileName) const;

    // While one file is read, its bytes are checked more than once (for its readers, then for
    // its text): the whole-file UTF-8 check is then made once, by decoding the bytes, and the
    // text is kept for takeDecodedUTF8. The bytes must outlive the scope.
    // The text of these bytes as UTF-8 when the check in this scope decoded them; once.
    std::optional<QString> takeDecodedUTF8(const QByteArray &data) const;

    class SameBytesScope
    {
    public:
        explicit SameBytesScope(const Vx5EncodingDetector &detector);
        ~SameBytesScope();
        SameBytesScope(const SameBytesScope &) = delete;
        SameBytesScope &operator=(const SameBytesScope &) = delete;

    private:
        const Vx5EncodingDetector &m_detector;
    };

private:
    struct Utf8Verdict
    {
        const char *bytes = nullptr;
        qsizetype length = 0;
        bool multiByte = false;
        std::optional<QString> text;
    };
    bool holdsVerdictFor(const QByteArray &data) const;
    bool isWholeMultiByteUTF8(const QByteArray &data) const;
    std::optional<platform::StringEncoding> askOrDecide(const EncodingSniffer &sniffer, int result,
                                                        const QByteArray &data, int flags,
                                                        const QString &fileName) const;

    DetectionSettings m_settings;
    Vx5EncodingQuestions *m_questions;
    RecordedEncoding m_recordedEncoding;
    mutable bool m_keepsVerdict = false;
    mutable std::optional<Utf8Verdict> m_utf8Verdict;
};

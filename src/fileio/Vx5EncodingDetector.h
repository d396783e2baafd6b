// Finds the encoding of a plain-text file: the editor's own per-file record, the
// "com.apple.TextEncoding" attribute, then the bytes, asking the user through
// Vx5EncodingQuestions where the flag word allows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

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
    QList<quint32> enabledSniffers;      // Vx5EnabledSniffers, Cocoa numbers
    quint32 defaultEncoding = 4;         // Vx5DefaultEncodingValue
    bool alertNonDefaultEncoding = true; // Vx5AlertNonDefaultEncoding

    static DetectionSettings fromUserDefaults(const platform::UserDefaults &defaults);
};

class Vx5EncodingDetector
{
public:
    // Longer data is judged on its first this many bytes.
    static constexpr qsizetype analysedLength = 500000;

    // The encoding kept in the file's own record when that record fits these contents, or -1.
    using RecordedEncoding = std::function<qint64(const QString &path, const QByteArray &contents)>;

    explicit Vx5EncodingDetector(DetectionSettings settings,
                                 Vx5EncodingQuestions *questions = nullptr);

    void setRecordedEncoding(RecordedEncoding source) { m_recordedEncoding = std::move(source); }

    // Cocoa encoding of the file, or -1 when the user cancelled a question.
    qint64 sniffEncodingData(const QString &path, const QByteArray &contents, int flags) const;
    // The same from the bytes alone.
    qint64 sniffEncodingFromNSData(const QByteArray &data, int flags,
                                   const QString &fileName) const;

private:
    qint64 askOrDecide(const EncodingSniffer &sniffer, int result, const QByteArray &data,
                       int flags, const QString &fileName) const;

    DetectionSettings m_settings;
    Vx5EncodingQuestions *m_questions;
    RecordedEncoding m_recordedEncoding;
};

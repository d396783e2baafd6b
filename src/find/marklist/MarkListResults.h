// The saved form of the mark list: a header, then for each mark an empty line, the path line
// "<path> {loc:<location + 1>,len:<length>}" that a Ctrl+click opens again, and the numbered
// paragraph holding the mark. Plain text goes out as UTF-8; RTF as the same characters with
// the header grey and the marked characters highlighted. Written through a safe replace: an
// existing file stays whole when the write fails, and only a written file gets its type,
// creator and reduced record.
#pragma once

#include "platform/text/AttributedString.h"

#include <QString>

#include <functional>
#include <optional>

class Vx5MarkListModel;
struct ReadResult;

class MarkListResults
{
public:
    enum Format { PlainText = 0, RichText = 1 };
    using FileReader = std::function<ReadResult(const QString &path)>;

    // The header key; its English text names the Ctrl key.
    static QString headerKey();
    static QString header();

    // The results of every node and mark in list order; a closed file is read once with
    // reader. A file that cannot be read keeps its path lines and stored paragraph numbers.
    static platform::AttributedString build(const Vx5MarkListModel &model,
                                            const FileReader &reader);
    // The message of the failure, or nullopt when the file was written.
    static std::optional<QString> write(const QString &path,
                                        const platform::AttributedString &results, Format format);
};

// Packs runs of property lists into the 512-byte character or paragraph property pages of a
// Word 97 file, with the bin table that finds them.
#pragma once

#include "fileio/rich/WordBytes.h"

#include <QList>

namespace rich::word {

class PropertyPageWriter
{
public:
    enum Kind { Character, Paragraph };
    explicit PropertyPageWriter(Kind kind) : m_kind(kind) {}

    // Runs must follow each other; a paragraph run ends after its mark. style: paragraphs only.
    void add(qint64 fcStart, qint64 fcEnd, const QByteArray &grpprl, int style = 0);
    // Appends the pages to the stream (at page boundaries) and answers the bin table.
    QByteArray writePages(QByteArray *wordDocument);

private:
    struct Run
    {
        qint64 fcStart;
        qint64 fcEnd;
        QByteArray property; // as the page holds it, with its size byte(s); empty: none
    };
    QByteArray pageOf(const QList<Run> &runs) const;
    qsizetype runsFitting(qsizetype first) const;
    qint64 entrySize() const { return m_kind == Character ? 1 : 13; }

    Kind m_kind;
    QList<Run> m_runs;
};

} // namespace rich::word

// The character and paragraph property pages (FKPs) of a Word 97 file: runs of WordDocument
// byte offsets with the property lists that apply to them.
#pragma once

#include "fileio/rich/WordBytes.h"
#include "fileio/rich/WordFib.h"

#include <QList>

namespace rich::word {

struct PropertyRun
{
    qint64 fcStart = 0;
    qint64 fcEnd = 0;
    int style = 0; // paragraph runs: the paragraph style
    QByteArray grpprl;
};

enum class PageKind { Character, Paragraph };

// The runs of every page the bin table names, in order of their offsets.
QList<PropertyRun> readPropertyRuns(const ByteView &table, FcLcb binTable,
                                    const ByteView &wordDocument, PageKind kind);

} // namespace rich::word

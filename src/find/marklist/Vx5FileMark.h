// One file of the mark list and its marks in list order. The ranges are kept apart from the
// rest of each mark so that following an edit walks one compact array, also with a million
// marks. The document is weak: a closed file's node keeps its path and its marks.
#pragma once

#include "document/Vx5Document.h"
#include "find/marklist/MarkExcerpt.h"
#include "find/marklist/Vx5ItemMark.h"
#include "platform/Range.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

class Vx5FileMark
{
public:
    explicit Vx5FileMark(Vx5Document *document, QString pathName);
    ~Vx5FileMark();

    QString pathName() const { return m_pathName; }
    void setPathName(const QString &path) { m_pathName = path; }
    Vx5Document *document() const { return m_document; }
    void setMyDocument(Vx5Document *document) { m_document = document; }
    // The MD5 digest of the file text the marks were found in; empty when unknown (a closed
    // file whose document left unsaved edits, or a file read without one).
    QString digest() const { return m_digest; }
    void setDigest(const QString &digest) { m_digest = digest; }

    qsizetype markCount() const { return qsizetype(m_ranges.size()); }
    platform::Range markRange(qsizetype index) const { return m_ranges[size_t(index)]; }
    const Vx5ItemMark &mark(qsizetype index) const { return m_marks[size_t(index)]; }
    void setParaNum(qsizetype index, qint32 number) { m_marks[size_t(index)].paraNum = number; }
    // The excerpt the list shows for the mark: the kept one, or one made from the document's
    // text as it is now.
    MarkExcerpt excerpt(qsizetype index) const;
    bool keepsExcerpts() const { return !m_keptExcerpts.empty(); }
    // From now on every mark keeps its excerpt of this text (the document's, before it goes).
    void keepExcerptsOf(QStringView text);
    const std::vector<platform::Range> &markRanges() const { return m_ranges; }

    // The list's insertion rule: in ascending order of location, after the marks of the same
    // location, refusing a range already held; once the file holds 1000 marks, appended
    // without those checks. Returns the new mark's index, or -1 when refused. A mark of a text
    // no open document holds comes with its excerpt.
    qsizetype insertMark(platform::Range range, Vx5ItemMark mark,
                         std::optional<MarkExcerpt> excerpt = std::nullopt);
    static constexpr qsizetype AppendThreshold = 1000;

    // Follows a change of the document's characters: edited is the range after the edit,
    // change the change in length, textLength the text's length after it. Returns the indexes
    // of the marks that no longer hold (in ascending order); the caller removes them.
    std::vector<qsizetype> trackEdit(platform::Range edited, qsizetype change,
                                     qsizetype textLength);
    // Removes the marks at the ascending indexes.
    void removeMarks(const std::vector<qsizetype> &indexes);
    void removeMark(qsizetype index) { removeMarks({index}); }

    // The one pending paragraph recount of this file's document.
    QTimer &recountTimer();

private:
    void trackEditOf(qsizetype from, qsizetype to, platform::Range edited, qsizetype change,
                     qsizetype textLength, std::vector<qsizetype> &gone);
    qsizetype firstMarkFrom(qsizetype location) const;

    QString m_pathName;
    QPointer<Vx5Document> m_document;
    QString m_digest;
    std::vector<platform::Range> m_ranges;
    std::vector<Vx5ItemMark> m_marks;
    // One per mark once the node keeps excerpts; empty while the document's text makes them,
    // so a million marks of an open text cost their ranges and not a copy of every line.
    std::vector<MarkExcerpt> m_keptExcerpts;
    // While the ranges stay in ascending order of location, an edit looks only at the marks
    // that can reach it (no mark is longer than m_maxLength) and moves the rest.
    bool m_sorted = true;
    qsizetype m_maxLength = 0;
    std::unique_ptr<QTimer> m_recountTimer;
};

// The document attributes a saved file carries ('V5AT' 128): window size, view mode and zoom,
// paper and margins, read-only flag, background colour, document information and text
// orientation. Every field is optional: a missing one is neither written nor applied. The
// document fills the record before a save and applies what it finds after an open.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

struct DocumentAttributeRecord
{
    std::optional<QSizeF> viewSize;          // "ViewSize": the window frame's size
    std::optional<QSizeF> paperSize;         // "PaperSize"
    std::optional<int> readOnly;             // "ReadOnly": 1 not editable
    std::optional<double> hyphenationFactor; // "HyphenationFactor"
    std::optional<double> leftMargin, rightMargin, bottomMargin, topMargin; // points
    std::optional<int> viewMode;           // "ViewMode": 1 page view, 0 window view
    std::optional<double> viewZoom;        // "ViewZoom": percent, 100 / scale factor
    std::optional<QColor> backgroundColor; // "BackgroundColor"
    std::optional<QString> author, title, company, copyright, subject, comment;
    std::optional<QStringList> keywords; // "NSKeywordsDocumentAttribute"
    // "NSTextLayoutSectionsAttribute": orientation of the one section (0 horizontal,
    // 1 vertical) and the text length it covers.
    std::optional<int> textOrientation;
    std::optional<qint64> textLength;

    static constexpr int Version = 1;
    static QString className() { return QStringLiteral("Vx5DocumentAttributes"); }

    QByteArray toArchive() const;
    // nullopt for data that is not such a record (or one from a newer version).
    static std::optional<DocumentAttributeRecord> fromArchive(const QByteArray &data);

    template <typename Record, typename Visitor>
    static void visitFields(Record &record, Visitor &&visit);

    bool operator==(const DocumentAttributeRecord &) const = default;
};

template <typename Record, typename Visitor>
void DocumentAttributeRecord::visitFields(Record &r, Visitor &&visit)
{
    visit(QStringLiteral("ViewSize"), r.viewSize);
    visit(QStringLiteral("PaperSize"), r.paperSize);
    visit(QStringLiteral("ReadOnly"), r.readOnly);
    visit(QStringLiteral("HyphenationFactor"), r.hyphenationFactor);
    visit(QStringLiteral("LeftMargin"), r.leftMargin);
    visit(QStringLiteral("RightMargin"), r.rightMargin);
    visit(QStringLiteral("BottomMargin"), r.bottomMargin);
    visit(QStringLiteral("TopMargin"), r.topMargin);
    visit(QStringLiteral("ViewMode"), r.viewMode);
    visit(QStringLiteral("ViewZoom"), r.viewZoom);
    visit(QStringLiteral("BackgroundColor"), r.backgroundColor);
    visit(QStringLiteral("NSAuthorDocumentAttribute"), r.author);
    visit(QStringLiteral("NSTitleDocumentAttribute"), r.title);
    visit(QStringLiteral("NSCompanyDocumentAttribute"), r.company);
    visit(QStringLiteral("NSCopyrightDocumentAttribute"), r.copyright);
    visit(QStringLiteral("NSSubjectDocumentAttribute"), r.subject);
    visit(QStringLiteral("NSCommentDocumentAttribute"), r.comment);
    visit(QStringLiteral("NSKeywordsDocumentAttribute"), r.keywords);
    visit(QStringLiteral("NSTextLayoutSectionOrientation"), r.textOrientation);
    visit(QStringLiteral("NSTextLayoutSectionLength"), r.textLength);
}

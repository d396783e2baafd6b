// The other attributes a saved file carries ('V5OT' 128): header and footer, colours, widths,
// view switches, selection and scroll position, bookmarks and links, ruled paper, the encoding,
// the save date and the digest of the file's bytes. Every field is optional. Values the
// record cannot know the structure of (styled header and footer, bookmark tree, link marks,
// ruled paper) travel as the archives their own classes make.
#pragma once

#include "platform/Range.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QString>

#include <optional>

struct OtherAttributeRecord
{
    std::optional<QByteArray> header, footer; // archived styled strings
    std::optional<QColor> foregroundColor, backgroundColor, textSelectionColor, insertionPointColor,
        markColor, lineNumberColor;
    std::optional<int> docWidthSyncFlag;
    std::optional<double> docWidth;
    std::optional<qint64> encoding; // Cocoa string-encoding number of the file's bytes
    std::optional<bool> showsControlCharacters;
    std::optional<int> showsInvisibles;
    std::optional<bool> rulerVisible, lineNumberVisible, toolbarVisible;
    std::optional<QPointF> windowOrigin;
    std::optional<platform::Range> selectedRange;
    std::optional<QPointF> scrollPosition;
    std::optional<bool> wrappedLineIndentFlag;
    std::optional<double> wrappedLineIndentValue;
    std::optional<QString> monoStyleFontName;
    std::optional<double> monoStyleFontSize;
    std::optional<QByteArray> monoStyleFont; // older records only: an archived font
    std::optional<QDateTime> savedDate;
    std::optional<QByteArray> rootBookMark; // archived bookmark tree
    std::optional<QByteArray> linkMarks;    // archived link marks
    std::optional<int> wordWrappingMode;
    std::optional<bool> bookmarkDrawerState;
    std::optional<int> drawerState; // -1 closed, else the selected tab
    std::optional<double> lineSpacing;
    std::optional<QByteArray> ruledPaper2; // archived ruled paper
    std::optional<QByteArray> ruledPaper;  // the older ruled-paper class
    std::optional<double> tabWidth;
    std::optional<bool> autoIndentFlag;
    std::optional<double> printScaleFactor;
    std::optional<int> lineNumberWidth;
    std::optional<bool> insertSpacesForTab;
    std::optional<int> lineNumberUnit; // 0 visual lines, 1 paragraphs
    std::optional<QString> fileDrawerPath;
    std::optional<QString> md5Digest; // 32 lowercase hexadecimal digits

    static constexpr int Version = 1;
    static QString className() { return QStringLiteral("Vx5OtherAttributes"); }

    QByteArray toArchive() const;
    static std::optional<OtherAttributeRecord> fromArchive(const QByteArray &data);

    template <typename Record, typename Visitor>
    static void visitFields(Record &record, Visitor &&visit);

    bool operator==(const OtherAttributeRecord &) const = default;
};

template <typename Record, typename Visitor>
void OtherAttributeRecord::visitFields(Record &r, Visitor &&visit)
{
    visit(QStringLiteral("Header"), r.header);
    visit(QStringLiteral("Footer"), r.footer);
    visit(QStringLiteral("ForegroundColor"), r.foregroundColor);
    visit(QStringLiteral("BackgroundColor"), r.backgroundColor);
    visit(QStringLiteral("TextSelectionColor"), r.textSelectionColor);
    visit(QStringLiteral("InsertionPointColor"), r.insertionPointColor);
    visit(QStringLiteral("MarkColor"), r.markColor);
    visit(QStringLiteral("LineNumberColor"), r.lineNumberColor);
    visit(QStringLiteral("DocWidthSyncFlag"), r.docWidthSyncFlag);
    visit(QStringLiteral("DocWidth"), r.docWidth);
    visit(QStringLiteral("Encoding"), r.encoding);
    visit(QStringLiteral("ShowsControlCharacters"), r.showsControlCharacters);
    visit(QStringLiteral("ShowsInvisibles"), r.showsInvisibles);
    visit(QStringLiteral("RulerVisible"), r.rulerVisible);
    visit(QStringLiteral("LineNumberVisible"), r.lineNumberVisible);
    visit(QStringLiteral("ToolbarVisible"), r.toolbarVisible);
    visit(QStringLiteral("WindowOrigin"), r.windowOrigin);
    visit(QStringLiteral("SelectedRange"), r.selectedRange);
    visit(QStringLiteral("ScrollPosition"), r.scrollPosition);
    visit(QStringLiteral("WrappedLineIndentFlag"), r.wrappedLineIndentFlag);
    visit(QStringLiteral("WrappedLineIndentValue"), r.wrappedLineIndentValue);
    visit(QStringLiteral("monoStyleFontName"), r.monoStyleFontName);
    visit(QStringLiteral("monoStyleFontSize"), r.monoStyleFontSize);
    visit(QStringLiteral("monoStyleFont"), r.monoStyleFont);
    visit(QStringLiteral("SavedDate"), r.savedDate);
    visit(QStringLiteral("rootBookMark"), r.rootBookMark);
    visit(QStringLiteral("linkMarks"), r.linkMarks);
    visit(QStringLiteral("WordWrappingMode"), r.wordWrappingMode);
    visit(QStringLiteral("BookmarkDrawerState"), r.bookmarkDrawerState);
    visit(QStringLiteral("DrawerState"), r.drawerState);
    visit(QStringLiteral("LineSpacing"), r.lineSpacing);
    visit(QStringLiteral("RuledPaper2"), r.ruledPaper2);
    visit(QStringLiteral("RuledPaper"), r.ruledPaper);
    visit(QStringLiteral("TabWidth"), r.tabWidth);
    visit(QStringLiteral("AutoIndentFlag"), r.autoIndentFlag);
    visit(QStringLiteral("PrintScaleFactor"), r.printScaleFactor);
    visit(QStringLiteral("LineNumberWidth"), r.lineNumberWidth);
    visit(QStringLiteral("InsertSpacesForTab"), r.insertSpacesForTab);
    visit(QStringLiteral("lineNumberUnit"), r.lineNumberUnit);
    visit(QStringLiteral("fileDrawerPath"), r.fileDrawerPath);
    visit(QStringLiteral("MD5Digest"), r.md5Digest);
}

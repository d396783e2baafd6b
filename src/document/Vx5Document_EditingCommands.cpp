// Editing commands the document carries out itself: page breaks and stamps, line shifts, moves
// that scroll, colours from the menus, bracket balancing, inserting a file and copying the
// selection as plain or rich text.
#include "document/Vx5Document.h"

#include "document/Vx5BracketMatcher.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "fileio/RtfWriter.h"
#include "fileio/Vx5OpenOptions.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>

using platform::Range;

namespace {

// A call without a sender, or with data that is not a number, gives 0.
int commandTag(QAction *sender)
{
    return sender ? sender->data().toInt() : 0;
}

// A style that formats to nothing inserts nothing: the selection and the edited state stay.
void insertStampInto(Vx5Document &document, const std::function<QString()> &stamp)
{
    // The stamp comes from a hook that may not be installed; calling an empty function would
    // throw.
    if (!stamp)
        return;
    const QString text = stamp();
    if (!text.isEmpty())
        document.insertText(text);
}
} // namespace

// --- insertions

void Vx5Document::insertText(const QString &text)
{
    if (m_splitView)
        m_splitView->insertText(text);
}

void Vx5Document::insertPageBreak(QAction *)
{
    // U+000C is the form feed character, which marks a page break in plain text.
    insertText(QString(QChar(0x000C)));
}

// The date hook answers for the time stamp as well; insertStampInto still checks the one it is
// given.
bool Vx5Document::canStampDateAndTime() const
{
    return bool(Vx5DocumentHooks::shared().dateStamp);
}

void Vx5Document::stampDate(QAction *)
{
    insertStampInto(*this, Vx5DocumentHooks::shared().dateStamp);
}

void Vx5Document::stampTime(QAction *)
{
    insertStampInto(*this, Vx5DocumentHooks::shared().timeStamp);
}

// --- shifting paragraphs

bool Vx5Document::canShiftLines() const
{
    return bool(Vx5DocumentHooks::shared().replaceAllInSelection);
}

void Vx5Document::shiftLeft(QAction *)
{
    // How many spaces make up a tab, rounded down: a tab of 30 with spaces of 7 gives 4, and the
    // pattern takes one tab or one to four spaces from each line. With a result of 0 or 1, or an
    // unset width, a single space goes.
    const int spaces =
        m_settings.tabWidth > 0 && spaceWidth() > 0 ? int(m_settings.tabWidth / spaceWidth()) : 0;
    shiftLines(spaces > 1 ? QStringLiteral("^\\t|^ {1,%1}").arg(spaces) : QStringLiteral("^\\t|^ "),
               QString());
}

void Vx5Document::shiftRight(QAction *)
{
    shiftLines(QStringLiteral("^"), QStringLiteral("\\t"));
}

void Vx5Document::shiftLines(const QString &pattern, const QString &replacement)
{
    auto &replaceAll = Vx5DocumentHooks::shared().replaceAllInSelection;
    Vx5TextView *view = firstPaneTextView();
    if (!replaceAll || !view || !view->validLayout() || isInProcessEditing())
        return;
    // With non-contiguous layout the line tables may not reach this far yet, so they are filled up
    // to the end of the selection first.
    if (allowsNonContiguousLayout() && view->lineTables())
        view->lineTables()->ensureLineInfoArray(selectedRange().end());
    // The selection grows to whole paragraphs because the replacement works inside it; otherwise
    // the first line could be matched in its middle.
    setSelectedRange(paragraphRangeForRange(selectedRange()), false);
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    // The shift and the change of tabs to spaces that may follow are undone as one step.
    if (undo)
        undo->beginUndoGrouping();
    replaceAll(this, pattern, replacement);
    // Only a shift to the right has a replacement, so only then are there new tabs to turn into
    // spaces. This relies on the selection still covering the shifted lines.
    if (!replacement.isEmpty() && spacesForTab())
        doTabToSpaceForRange(selectedRange());
    if (undo)
        undo->endUndoGrouping();
}

// --- moves that scroll

void Vx5Document::moveUpAndScroll(QAction *)
{
    if (Vx5TextView *view = focusTextView()) {
        view->moveUp();
        view->scrollLineUp();
    }
}

void Vx5Document::moveDownAndScroll(QAction *)
{
    if (Vx5TextView *view = focusTextView()) {
        view->moveDown();
        view->scrollLineDown();
    }
}

// --- colours from the menu

void Vx5Document::setCharColorFromMenu(QAction *sender)
{
    const int tag = commandTag(sender);
    // The last text colour is part of its range. The marker range below stops short of
    // clearMarker, which passes an invalid colour instead of a menu colour.
    if (tag >= menutag::format::firstTextColor && tag <= menutag::format::lastTextColor)
        changeCharColorFromToolbar(editorServices().menuColorForTag(tag));
}

void Vx5Document::setMarkerColorFromMenu(QAction *sender)
{
    const int tag = commandTag(sender);
    if (tag == menutag::format::clearMarker)
        changeMarkerColorFromToolbar(QColor());
    else if (tag >= menutag::format::firstMarkerColor && tag < menutag::format::clearMarker)
        changeMarkerColorFromToolbar(editorServices().menuColorForTag(tag));
}

// --- brackets

void Vx5Document::balanceParentheses(QAction *)
{
    const qsizetype length = m_textStorage->length();
    // A pair needs at least two characters; a shorter text returns without a beep.
    if (length < 2)
        return;
    const bool htmlSource = isHTMLSource();
    // The search starts from the beginning of the selection, and the pairs that count depend on
    // whether the document is HTML source.
    const std::optional<Range> group = balancedBracketRange(
        m_textStorage->view(Range{0, length}), selectedRange().location, bracketPairs(htmlSource));
    if (!group) {
        platform::Alert::beep();
        return;
    }
    setSelectedRange(*group, true);
}

// --- inserting a file

bool Vx5Document::insertContentOfFile(const QString &path, qsizetype index)
{
    const qsizetype oldLength = m_textStorage->length();
    // An index outside the text is moved to its nearer end.
    index = std::clamp<qsizetype>(index, 0, oldLength);
    const ReadingSettings settings = ReadingSettings::fromUserDefaults(
        platform::UserDefaults::standard(), editorServices().currentOpenOptions());
    Vx5RichTextReaders readers;
    const ReadResult read =
        Vx5ReadingEngine(settings, nullptr, &readers).readFromPath(path, false, 7);
    Vx5TextView *view = firstPaneTextView();
    bool inserted = false;
    // Both kinds insert the file's text: a plain document takes it in its own font, and the
    // rich readers give text only so far.
    if (read.ok && !read.text.isEmpty() && view)
        inserted = view->replaceCharacters(Range{index, 0}, read.text);
    // The growth in length is the length of what went in: from 100 to 140 at index 20 selects 40
    // characters from 20. If nothing was inserted, this is just a caret at the index.
    setSelectedRange(Range{index, m_textStorage->length() - oldLength}, true);
    return inserted;
}

// --- copying as plain or rich text

void Vx5Document::copyAsPlainText(QAction *)
{
    // With no selection to read, the clipboard keeps what it had.
    const QVector<Range> ranges = selectedRanges().value_or(QVector<Range>{});
    if (ranges.isEmpty())
        return;
    const bool several = ranges.size() >= 2;
    QString plain;
    platform::AttributedString rich;
    for (const Range &range : ranges) {
        // A rich document puts only plain text on the clipboard here, so its colours are not
        // gathered. A plain one takes its syntax colours along for the RTF.
        platform::AttributedString piece =
            isRichText() ? platform::AttributedString(substringWithRange(range))
                         : coloredCopyOfRange(range);
        // Separate selections must not run together, so each ends in a line break, the last one
        // too: "abc" and "def" give two full lines.
        if (several && !piece.string().endsWith(u'\n'))
            piece.replaceCharacters(Range{piece.length(), 0}, QStringLiteral("\n"));
        plain += piece.string();
        // Built up piece by piece beside the plain string, so that both forms hold the same text.
        rich.replaceCharacters(Range{rich.length(), 0}, piece);
    }
    auto *data = new QMimeData;
    data->setText(plain);
    if (!isRichText()) {
        const QFont font = defaultTextFont(false);
        const QByteArray rtf = RtfWriter(rich, font.family(), font.pointSizeF()).rtfDocument();
        // The same bytes go under both type names, since programs differ in which one they look
        // for.
        data->setData(QStringLiteral("text/rtf"), rtf);
        data->setData(QStringLiteral("application/rtf"), rtf);
    }
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

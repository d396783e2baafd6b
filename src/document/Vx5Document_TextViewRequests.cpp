// What the document does for its text views' clicks, pastes and drops: brackets balanced on a
// double click, saved find results opened by Ctrl+click, links followed and described, and
// links inserted where something was dropped.
#include "document/Vx5Document.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5BracketMatcher.h"
#include "document/Vx5LinkBookMark.h"
#include "fileio/DocumentTypes.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "views/LinkDescription.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>
#include <QUrl>

using platform::Range;

bool Vx5Document::isCSS() const
{
    return QFileInfo(m_documentName).suffix().compare(u"css", Qt::CaseInsensitive) == 0;
}

bool Vx5Document::balanceBracketAt(qsizetype index)
{
    if (index < 0 || index >= m_textStorage->length())
        return false;
    const QChar character = m_textStorage->characterAt(index);
    const bool htmlSource = m_openFileDocumentType == DocumentTypeHTMLSource;
    bool bracket = false;
    for (const BracketPair &pair : bracketPairs(htmlSource))
        bracket = bracket || pair.open == character || pair.close == character;
    Vx5TextView *view = focusTextView();
    if (!bracket || !view)
        return false;
    view->setSelectedRange(Range{index, 0});
    balanceParentheses(nullptr);
    return true;
}

// Saved find results name a file by its path or URL; opening it selects the found range once
// its text is laid out.
void Vx5Document::openSavedResult(const QString &pathOrUrl, Range range)
{
    const QUrl url(pathOrUrl);
    const QString path = pathOrUrl.startsWith(u'/') ? pathOrUrl
                         : url.isLocalFile()         ? url.toLocalFile()
                                                     : QString();
    if (path.isEmpty())
        return;
    Vx5Document *target =
        Vx5DocumentController::sharedDocumentController()->openFile(path, m_windowController);
    if (target)
        target->jumpToCharRange(range, true);
}

bool Vx5Document::followClickedLink(const QVariant &link, qsizetype index)
{
    Q_UNUSED(index);
    return Vx5LinkBookMark::fromVariant(link).has_value();
}

QString Vx5Document::describeLink(const QVariant &link) const
{
    if (const auto mark = Vx5LinkBookMark::fromVariant(link)) {
        QString text = platform::localized("Link to Bookmark\n%@: %@");
        const qsizetype first = text.indexOf(u"%@");
        if (first >= 0)
            text.replace(first, 2, mark->documentName);
        const qsizetype second = text.indexOf(u"%@", std::max<qsizetype>(0, first) +
                                                         mark->documentName.size());
        if (second >= 0)
            text.replace(second, 2, mark->markName);
        return text;
    }
    return views::linkDescription(link);
}

void Vx5Document::insertDroppedLink(const QString &name, const QVariant &target,
                                    qsizetype location)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view || name.isEmpty())
        return;
    location = std::clamp<qsizetype>(location, 0, m_textStorage->length());
    m_textStorage->beginEditing();
    const bool inserted = view->replaceCharacters(Range{location, 0}, u' ' + name + u' ');
    if (inserted)
        m_textStorage->addAttribute(Range{location + 1, name.size()}, views::LinkAttributeName,
                                    target);
    m_textStorage->endEditing();
}

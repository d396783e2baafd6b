/*
 * Builds the three drawer pages and keeps them in step with the window's current document. The
 * document is fetched through the window controller at each use; a change of the window's tab
 * leads to currentDocumentChanged, which hands the new document to the outline at once but
 * refreshes the other two pages only while they show. Those catch up in tabDidChange when they are
 * selected. Edits in the property fields travel the other way, by tag, into the document's
 * settings.
 */
#include "windows/Vx5DocDrawerView.h"

#include "document/Vx5Document.h"
#include "platform/Localization.h"
#include "windows/Vx5BookMarkOutlineView.h"
#include "windows/Vx5DocInfoView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6WindowController.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::localized;

namespace {

// The property fields by tag; the comment (tag 7) is a text view.
struct PropertyRow
{
    const char *label;
    // A pointer to member, so one table serves both reading the settings and writing them back.
    QString Vx5DocumentSettings::*field;
};
const PropertyRow kPropertyRows[] = {
    {"Author:", &Vx5DocumentSettings::author},       {"Company:", &Vx5DocumentSettings::company},
    {"Copyright:", &Vx5DocumentSettings::copyright}, {"Title:", &Vx5DocumentSettings::title},
    {"Subject:", &Vx5DocumentSettings::subject},     {"Keywords:", &Vx5DocumentSettings::keywords},
};
// One past the six table rows, whose tags are position + 1. A seventh row would get this tag too,
// and its edits would end in the comment's branch of propertyDidChanged.
constexpr int kCommentTag = 7;

} // namespace

Vx5DocDrawerView::Vx5DocDrawerView(Vx6WindowController *windowController, QWidget *parent)
    : QWidget(parent), m_windowController(windowController), m_tabs(new QTabWidget(this)),
      m_infoView(new Vx5DocInfoView(this)), m_outline(new Vx5BookMarkOutlineView(this))
{
    auto *infoScroll = new QScrollArea(m_tabs);
    infoScroll->setObjectName(QStringLiteral("docInfo"));
    infoScroll->setWidgetResizable(true);
    infoScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoScroll->setWidget(m_infoView);
    m_outline->setObjectName(QStringLiteral("bookMarkOutline"));
    QWidget *bookmarks = m_outline->makePage(m_tabs);
    bookmarks->setObjectName(QStringLiteral("bookMark"));
    QWidget *properties = makePropertiesTab();
    properties->setObjectName(QStringLiteral("properties"));
    // The order fixes the indexes 0, 1 and 2 that the other methods test.
    m_tabs->addTab(infoScroll, localized("Info"));
    m_tabs->addTab(bookmarks, localized("Bookmarks"));
    m_tabs->addTab(properties, localized("Properties"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
    // Connected after the pages are added, as adding the first one already changes the current
    // index; the first refresh is left to currentDocumentChanged below.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Vx5DocDrawerView::tabDidChange);
    if (windowController && windowController->tabView()) {
        connect(windowController->tabView()->tabBar(), &QTabBar::currentChanged, this,
                &Vx5DocDrawerView::currentDocumentChanged);
    }
    // Must come before currentDocumentChanged, whose refresh of the information page asks this
    // source for the document.
    m_infoView->setDocumentSource([this] { return currentDocument(); });
    currentDocumentChanged();
}

QWidget *Vx5DocDrawerView::makePropertiesTab()
{
    auto *page = new QWidget(m_tabs);
    auto *form = new QFormLayout(page);
    int tag = 1;
    for (const PropertyRow &row : kPropertyRows) {
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("property%1").arg(tag));
        // Fires on Return or when the field loses the focus, not on setText, so filling the fields
        // from the settings writes nothing back.
        connect(field, &QLineEdit::editingFinished, this, [this, tag] { propertyDidChanged(tag); });
        form->addRow(localized(row.label), field);
        m_propertyFields.append(field);
        ++tag;
    }
    m_comment = new QPlainTextEdit(page);
    m_comment->setObjectName(QStringLiteral("property7"));
    connect(m_comment, &QPlainTextEdit::textChanged, this,
            [this] { propertyDidChanged(kCommentTag); });
    form->addRow(localized("Comment:"), m_comment);
    return page;
}

Vx5Document *Vx5DocDrawerView::currentDocument() const
{
    return m_windowController ? m_windowController->currentDocument() : nullptr;
}

void Vx5DocDrawerView::selectTabViewItemAtIndex(int index)
{
    m_tabs->setCurrentIndex(index);
    // No change signal comes when this tab is already selected, so the refresh is asked for here
    // as well.
    if (index == 2)
        dispCurrentProperties();
}

int Vx5DocDrawerView::selectedTabViewIndex() const
{
    return m_tabs->currentIndex();
}

void Vx5DocDrawerView::tabDidChange(int index)
{
    if (index == 0)
        m_infoView->updateAllStatus();
    else if (index == 2)
        dispCurrentProperties();
}

void Vx5DocDrawerView::updateDocInfo()
{
    if (selectedTabViewIndex() == 0)
        m_infoView->updateAllStatus();
}

void Vx5DocDrawerView::reloadBookMark()
{
    m_outline->reloadKeepingExpansion();
}

void Vx5DocDrawerView::editBookMark(Vx5BookMark *node)
{
    m_outline->editBookMark(node);
}

Vx5BookMark *Vx5DocDrawerView::selectedBookMark() const
{
    return m_outline->selectedBookMark();
}

QLineEdit *Vx5DocDrawerView::propertyField(int tag) const
{
    return tag >= 1 && tag <= m_propertyFields.size() ? m_propertyFields[tag - 1] : nullptr;
}

void Vx5DocDrawerView::dispCurrentProperties()
{
    const Vx5Document *document = currentDocument();
    if (!document)
        return;
    const Vx5DocumentSettings &settings = document->settings();
    for (int i = 0; i < m_propertyFields.size(); ++i)
        m_propertyFields[i]->setText(settings.*kPropertyRows[i].field);
    // setPlainText emits textChanged, which would send the text just read straight back to the
    // document.
    const QSignalBlocker quiet(m_comment);
    // Equal text is left alone because setPlainText would move the cursor to the start and drop
    // the undo history.
    if (m_comment->toPlainText() != settings.comment)
        m_comment->setPlainText(settings.comment);
}

void Vx5DocDrawerView::propertyDidChanged(int tag)
{
    Vx5Document *document = currentDocument();
    if (!document)
        return;
    if (tag == kCommentTag)
        document->setDocumentProperty(&Vx5DocumentSettings::comment, m_comment->toPlainText());
    else if (QLineEdit *field = propertyField(tag))
        document->setDocumentProperty(kPropertyRows[tag - 1].field, field->text());
}

void Vx5DocDrawerView::currentDocumentChanged()
{
    m_outline->setDocument(currentDocument());
    updateDocInfo();
    if (selectedTabViewIndex() == 2)
        dispCurrentProperties();
}

/*
 * Adds tool tips, double-clicks and drag and drop to the bar of a Vx6TabView. A tab pulled out of
 * the bar is noted in one record shared by all bars of the process, and tabDragSource takes a drop
 * for a tab only if its data matches that record. While something is dragged over the bar,
 * answerDrag asks dragOperation, which may also click a scroll button or start the timer that
 * selects the tab under the pointer. A drop goes through performDrop, to dropTab for a tab and to
 * the window controller for other data.
 */
#include "windows/Vx6TabBar.h"

#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "platform/Localization.h"
#include "platform/TickClock.h"
#include "windows/DropAnswer.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

namespace {
// The tab drag now running. source becomes null if its bar is destroyed during the drag, and data
// serves only for comparing addresses, so it is not followed.
struct TabDragRecord
{
    QPointer<Vx6TabBar> source;
    int index = -1;
    const QMimeData *data = nullptr;
};

TabDragRecord &tabDragInFlight()
{
    static TabDragRecord record;
    return record;
}
} // namespace

Vx6TabBar::Vx6TabBar(Vx6TabView *tabView, QWidget *parent) : QTabBar(parent), m_tabView(tabView)
{
    setObjectName(QStringLiteral("tabBar"));
    setAcceptDrops(true);
    setToolTip(editorServices().tabToolTipMsg2());
    m_springTimer.setSingleShot(true);
    m_springTimer.setInterval(springLoadingDelay);
    connect(&m_springTimer, &QTimer::timeout, this, [this] {
        // Tabs may have been closed while the timer ran, so the index is checked again before use.
        if (m_springIndex >= 0 && m_springIndex < count())
            m_tabView->selectTabViewItemAtIndex(m_springIndex);
    });
}

Vx6TabBar::~Vx6TabBar() = default;

// Beside the tabs the bar's own tip is given. A tab without a document gives an empty string, on
// which event hides the tip.
QString Vx6TabBar::toolTipAt(QPoint point) const
{
    const int index = tabAt(point);
    if (index < 0)
        return toolTip();
    Vx6TabViewItem *item = m_tabView->tabViewItemAtIndex(index);
    Vx5Document *document = item ? item->identifier() : nullptr;
    if (!document)
        return QString();
    return document->isUntitled() ? platform::localizedString(QStringLiteral("tabBar"),
                                                              QStringLiteral("Unsaved document"))
                                  : document->documentName();
}

bool Vx6TabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, tabRect(tabAt(help->pos())));
        // The event ends here, so that QTabBar does not put its own tip in place of this one.
        return true;
    }
    return QTabBar::event(event);
}

// ---- mouse -----------------------------------------------------------------------------------

void Vx6TabBar::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    // -1 means that no tab drag can start from this press: another button, or a place beside the
    // tabs.
    m_pressIndex = event->button() == Qt::LeftButton ? tabAt(m_pressPoint) : -1;
    QTabBar::mousePressEvent(event);
}

void Vx6TabBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Inside the bar QTabBar moves the tab; leaving it up or down starts our drag.
    const bool leftTheBar = point.y() < -height() / 2 || point.y() > height() * 3 / 2;
    // In a bar 30 high the pointer has to go above y -15 or below 45, so small slips while
    // reordering tabs do not start a drag.
    if (m_pressIndex >= 0 && (event->buttons() & Qt::LeftButton) && leftTheBar &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const int index = m_pressIndex;
        // Cleared before the drag, so that further move events cannot start a second one from the
        // same press.
        m_pressIndex = -1;
        // Ends QTabBar's own move first, so the bar is settled while our drag runs.
        QMouseEvent release(QEvent::MouseButtonRelease, m_pressPoint, mapToGlobal(m_pressPoint),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QTabBar::mouseReleaseEvent(&release);
        startTabDrag(index);
        return;
    }
    QTabBar::mouseMoveEvent(event);
}

void Vx6TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressIndex = -1;
    QTabBar::mouseReleaseEvent(event);
}

void Vx6TabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tabAt(event->position().toPoint());
    if (index < 0)
        emit emptyBarDoubleClicked();
    else
        emit tabDoubleClicked(index);
    event->accept();
}

// ---- our tab drag ----------------------------------------------------------------------------

QMimeData *Vx6TabBar::beginTabDrag(int index)
{
    auto *data = new QMimeData;
    // The index is written as decimal text, "3" for index 3, and tabDragSource parses it back.
    data->setData(tabMimeType, QByteArray::number(index));
    Vx6TabViewItem *item = m_tabView->tabViewItemAtIndex(index);
    Vx5Document *document = item ? item->identifier() : nullptr;
    // A saved, unchanged tab can be dropped wherever its file can.
    if (document && !document->isUntitled() && !document->isDocumentEdited())
        data->setUrls({QUrl::fromLocalFile(document->documentName())});
    tabDragInFlight() = {this, index, data};
    return data;
}

void Vx6TabBar::endTabDrag()
{
    tabDragInFlight() = {};
}

void Vx6TabBar::startTabDrag(int index)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(beginTabDrag(index));
    drag->setPixmap(grab(tabRect(index)));
    // exec returns only when the drag is over. The record is cleared right after it, before later
    // mime data at the same address could be taken for this drag.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    endTabDrag();
}

// Gives the bar a tab drag came from, or null unless the data is the very object recorded, carries
// the recorded index and that index still lies within the bar. index is written only on success.
Vx6TabBar *Vx6TabBar::tabDragSource(const QMimeData *data, int *index)
{
    const TabDragRecord &record = tabDragInFlight();
    if (!data || !data->hasFormat(tabMimeType) || !record.source || record.data != data)
        return nullptr;
    bool ok = false;
    const int carried = data->data(tabMimeType).toInt(&ok);
    if (!ok || carried != record.index || carried >= record.source->count())
        return nullptr;
    *index = carried;
    return record.source;
}

// ---- drops on the bar ------------------------------------------------------------------------

Qt::DropAction Vx6TabBar::dragOperation(const QMimeData *data, bool fromInside, QPoint point)
{
    if (!data)
        return Qt::IgnoreAction;
    if (data->hasFormat(tabMimeType)) {
        int index = -1;
        return tabDragSource(data, &index) ? Qt::MoveAction : Qt::IgnoreAction;
    }
    // Tested before the controller is asked, so a drag resting on a scroll button scrolls the bar
    // and is not offered as a drop.
    if (scrollOverButton(point))
        return Qt::IgnoreAction;
    Vx6WindowController *controller = m_tabView->windowController();
    const Qt::DropAction action =
        controller ? controller->dragOperation(data, fromInside) : Qt::IgnoreAction;
    const bool url = !data->urls().isEmpty() && !data->urls().first().isLocalFile();
    if (action != Qt::IgnoreAction) {
        springLoad(point);
        return action;
    }
    // A web address is accepted as a copy even if the controller refused the data.
    return url ? Qt::CopyAction : Qt::IgnoreAction;
}

bool Vx6TabBar::performDrop(const QMimeData *data, bool fromInside, QPoint point)
{
    // Without this a pending timer could switch tabs after the drop is done.
    m_springTimer.stop();
    int index = -1;
    if (Vx6TabBar *source = tabDragSource(data, &index))
        return dropTab(source, index, point);
    if (data && data->hasFormat(tabMimeType))
        return false; // an index from another program or a stale drag names no tab of ours
    Vx6WindowController *controller = m_tabView->windowController();
    return controller ? controller->performTabBarDrop(data, fromInside) : false;
}

bool Vx6TabBar::dropTab(Vx6TabBar *source, int index, QPoint point)
{
    Vx6TabViewItem *item = source->m_tabView->tabViewItemAtIndex(index);
    if (!item)
        return false;
    // Found before the document moves in, because the added tab can shift the tabs under the
    // point.
    const int target = tabAt(point);
    if (source == this) {
        if (target >= 0 && target != index)
            moveTab(index, target);
        // Dropping a tab on itself or beside the tabs changes nothing but still counts as handled.
        return true;
    }
    Vx6WindowController *controller = m_tabView->windowController();
    Vx5Document *document = item->identifier();
    if (!controller || !document)
        return false;
    controller->moveDocumentHere(document);
    // The tab is looked up again after the move and shifted to the drop place only if it is found
    // and not there already.
    const int added = m_tabView->indexOfTabViewItem(item);
    if (target >= 0 && added >= 0 && target != added)
        moveTab(added, target);
    return true;
}

// Clicks a visible tool button of the bar under the point, at most once per scrollStepTicks, as
// move events come far faster than tabs should scroll. The first click needs no wait. The result
// is true even when no click is due, since the point is still on a button.
bool Vx6TabBar::scrollOverButton(QPoint point)
{
    const QList<QToolButton *> buttons =
        findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolButton *button : buttons) {
        if (!button->isVisible() || !button->geometry().contains(point))
            continue;
        const quint64 now = platform::TickClock::ticks();
        if (!m_scrolledOnce || now - m_lastScrollTick >= scrollStepTicks) {
            button->click();
            m_lastScrollTick = now;
            m_scrolledOnce = true;
        }
        return true;
    }
    return false;
}

void Vx6TabBar::springLoad(QPoint point)
{
    const int index = tabAt(point);
    if (index < 0 || index == currentIndex()) {
        m_springTimer.stop();
        m_springIndex = -1;
        return;
    }
    // Restarted only for another tab or once the timer has run out; restarting on each move event
    // would keep it from firing while the pointer moves within one tab.
    if (index != m_springIndex || !m_springTimer.isActive()) {
        m_springIndex = index;
        m_springTimer.start();
    }
}

bool Vx6TabBar::answerDrag(QDropEvent *event)
{
    // The event has a source only when the drag began in this application, which is what
    // fromInside tells.
    const Qt::DropAction action =
        dragOperation(event->mimeData(), event->source() != nullptr, event->position().toPoint());
    // A refusal stays the bar's: the window behind would take what the bar refuses.
    return action == Qt::IgnoreAction ? refuseDropHere(event) : answerDropEvent(event, action);
}

void Vx6TabBar::dragEnterEvent(QDragEnterEvent *event)
{
    m_springTimer.stop();
    answerDrag(event); // refused drags still move over the bar: scroll buttons go on working
}

void Vx6TabBar::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void Vx6TabBar::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_springTimer.stop();
    QTabBar::dragLeaveEvent(event);
}

void Vx6TabBar::dropEvent(QDropEvent *event)
{
    if (!performDrop(event->mimeData(), event->source() != nullptr, event->position().toPoint()))
        refuseDropHere(event);
    else
        answerDropEvent(event, Qt::MoveAction);
}

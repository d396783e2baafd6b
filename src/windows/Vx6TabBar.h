// The tab bar of a document window. Beyond QTabBar's own moving of tabs inside the bar it
// gives the tool tips, the double-clicks, dragging a tab to another window with our own drag
// (a private type that only a bar of this process takes; a saved, unchanged tab also carries
// its file), what a drop on the bar opens, autoscroll over the scroll buttons and
// spring-loaded tabs.
#pragma once

#include <QPointer>
#include <QTabBar>
#include <QTimer>

class QMimeData;
class Vx6TabView;

class Vx6TabBar : public QTabBar
{
    Q_OBJECT
public:
    static inline const QString tabMimeType = QStringLiteral("application/x-vellox-tab-index");
    static constexpr int springLoadingDelay = 500; // ms
    static constexpr quint64 scrollStepTicks = 18; // 0.3 s

    Vx6TabBar(Vx6TabView *tabView, QWidget *parent);
    ~Vx6TabBar() override;

    Vx6TabView *tabView() const { return m_tabView; }
    // The tip the bar shows at a point: the tab's path or "Unsaved document", else the bar's.
    QString toolTipAt(QPoint point) const;

    // A tab drag: the data it carries, recorded as this process's drag in flight until ended.
    QMimeData *beginTabDrag(int index);
    static void endTabDrag();
    // What a drag over the bar at point may do, and the drop itself; fromInside: the drag
    // started in this application.
    Qt::DropAction dragOperation(const QMimeData *data, bool fromInside, QPoint point);
    bool performDrop(const QMimeData *data, bool fromInside, QPoint point);
    void stopSpringLoading() { m_springTimer.stop(); }

signals:
    void emptyBarDoubleClicked();
    void tabDoubleClicked(int index);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The bar the dragged tab comes from; null when the data is no tab drag of this process.
    static Vx6TabBar *tabDragSource(const QMimeData *data, int *index);
    bool answerDrag(QDropEvent *event);
    bool scrollOverButton(QPoint point);
    void springLoad(QPoint point);
    void startTabDrag(int index);
    bool dropTab(Vx6TabBar *source, int index, QPoint point);

    Vx6TabView *m_tabView = nullptr;
    QPoint m_pressPoint;
    int m_pressIndex = -1;
    quint64 m_lastScrollTick = 0;
    bool m_scrolledOnce = false;
    QTimer m_springTimer;
    int m_springIndex = -1;
};

// One item of a document toolbar: an image button that sends a command, or a control view.
// The window controller keeps one of each identifier for its own toolbar; the customise
// dialog works on copies, which carry label, tip and image but never the live view.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>

class QAction;
class QWidget;

class Vx6ToolbarItem : public QObject
{
    Q_OBJECT
public:
    Vx6ToolbarItem(const QString &identifier, QObject *parent = nullptr);
    ~Vx6ToolbarItem() override;

    QString itemIdentifier() const { return m_identifier; }
    QString label() const { return m_label; }
    QString paletteLabel() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &tip);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image) { m_image = image; }
    // The command an image item sends through the window's command forwarding.
    QByteArray selector() const { return m_selector; }
    void setSelector(const QByteArray &selector) { m_selector = selector; }

    // A view item takes the view over (it goes with the item).
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    void setMinSize(QSize size) { m_minSize = size; }
    void setMaxSize(QSize size) { m_maxSize = size; }
    QSize minSize() const { return m_minSize; }
    QSize maxSize() const { return m_maxSize; }

    // What stands in the toolbar for the item, made on first use.
    QAction *action();
    bool hasAction() const { return m_action; }
    // A copy for the customise dialog: no view, no action.
    Vx6ToolbarItem *copy(QObject *parent) const;

signals:
    void triggered(Vx6ToolbarItem *item);

private:
    QString m_identifier;
    QString m_label;
    QString m_toolTip;
    QIcon m_image;
    QByteArray m_selector;
    QPointer<QWidget> m_view;
    QSize m_minSize;
    QSize m_maxSize;
    QPointer<QAction> m_action;
};

// One tab of a document window. Its identifier is the document, which it owns: releasing the
// item releases the document. Moving a tab between windows moves the item, so the document lives.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "document/Vx5Document.h"
class Vx6TabView;

class Vx6TabViewItem : public QObject
{
    Q_OBJECT
public:
    explicit Vx6TabViewItem(Vx5Document *identifier);
    ~Vx6TabViewItem() override;

    Vx5Document *identifier() const { return m_identifier; }
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    Vx6TabView *tabView() const { return m_tabView; }

signals:
    void labelChanged();

private:
    friend class Vx6TabView;
    QPointer<Vx5Document> m_identifier;
    QPointer<QWidget> m_view;
    QString m_label;
    QString m_toolTip;
    Vx6TabView *m_tabView = nullptr;
};

// The search and replace fields of the window toolbars: a line edit that keeps every other
// field of its name in step, takes dropped text (which every field then shows, itself too)
// and is tinted while regular-expression mode is on.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QPointer>

class Vx5TextFinder;
namespace platform {
struct Notification;
}

class Vx5SearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit Vx5SearchField(QWidget *parent = nullptr);
    ~Vx5SearchField() override;

    void setNotificationString(const QString &name) { m_notificationString = name; }
    QString notificationString() const { return m_notificationString; }
    void setObserverFor(const QString &name);

    // Shows what the finder's field of the same name shows (the panel's field when the panel is
    // loaded, else the finder's string) and the finder's regular-expression tint; posts nothing.
    void updateFieldFromTextFinder(Vx5TextFinder &finder);

    void setRegExpressionBackground(bool on);
    bool regExpressionBackground() const { return m_regExpression; }

    // The icon of the field's leading button; a null icon takes it away.
    void setSearchIcon(const QIcon &icon);
    QIcon searchIcon() const { return m_searchIcon; }
    // The leading button's action while there is an icon (it opens the field's menu).
    QAction *searchIconAction() const { return m_searchIconAction; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void finderStringDidChanged(const platform::Notification &notification);

    QString m_notificationString;
    QString m_observedName;
    QIcon m_searchIcon;
    QPointer<QAction> m_searchIconAction;
    bool m_regExpression = false;
};

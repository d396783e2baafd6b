/*
 * Keeps text fields in step through the default notification center instead of direct links
 * between them. An edit by the user is posted under the notification string, and a field observing
 * that name takes the text over unless it was the poster. A received text is set with setText,
 * which does not emit textEdited, so it is not posted again. The name to post and the name to
 * observe are set separately; a field needs both to send and to follow.
 */
#include "find/Vx5SearchField.h"

#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindPanelControls.h"
#include "find/Vx5RegExpTint.h"
#include "find/Vx5TextFinder.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMimeData>

Vx5SearchField::Vx5SearchField(QWidget *parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
    setClearButtonEnabled(true);
    setRegExpressionBackground(false);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Until setNotificationString has given a name, typing stays local to this field.
        if (!m_notificationString.isEmpty())
            Vx5FindNotifications::post(m_notificationString, text, this);
    });
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5FindNotifications::regExpressionDidChange, this,
        [this](const platform::Notification &notification) {
            setRegExpressionBackground(Vx5FindNotifications::value(notification).toBool());
        });
}

Vx5SearchField::~Vx5SearchField()
{
    // The callbacks registered with the center capture this, so they must be gone before the field
    // is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void Vx5SearchField::setObserverFor(const QString &name)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // Removal goes by name, so the constructor's regular-expression observer is not the one asked
    // for here. An empty new name just ends the following.
    if (!m_observedName.isEmpty())
        center.removeObserver(this, m_observedName);
    m_observedName = name;
    if (!name.isEmpty()) {
        center.addObserver(name, this, [this](const platform::Notification &notification) {
            finderStringDidChanged(notification);
        });
    }
}

void Vx5SearchField::finderStringDidChanged(const platform::Notification &notification)
{
    // Setting the text again in the field being typed in would throw the cursor to the end and
    // clear its undo history.
    if (Vx5FindNotifications::isFrom(notification, this))
        return;
    setText(Vx5FindNotifications::value(notification).toString()); // setText posts nothing
}

void Vx5SearchField::updateFieldFromTextFinder(Vx5TextFinder &finder)
{
    // With neither of the two known names set, the text stays as it is and only the tint is
    // brought up to date.
    const Vx5FindPanelControls *panel = finder.panelControls();
    if (m_notificationString == Vx5FindNotifications::findStringDidChange)
        setText(panel ? panel->findFieldString() : finder.findString());
    else if (m_notificationString == Vx5FindNotifications::replaceStringDidChange)
        setText(panel ? panel->replaceFieldString() : finder.replaceString());
    setRegExpressionBackground(finder.findOptions() & FindOption::RegularExpression);
}

void Vx5SearchField::setRegExpressionBackground(bool on)
{
    m_regExpression = on;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Vx5RegExpTint::backgroundColor(on));
    setPalette(colours);
}

void Vx5SearchField::setSearchIcon(const QIcon &icon)
{
    m_searchIcon = icon;
    if (m_searchIconAction) {
        removeAction(m_searchIconAction);
        delete m_searchIconAction;
    }
    // The QPointer became null with the delete above, so after a null icon searchIconAction()
    // answers nullptr.
    if (!icon.isNull())
        m_searchIconAction = addAction(icon, QLineEdit::LeadingPosition);
}

void Vx5SearchField::dragEnterEvent(QDragEnterEvent *event)
{
    // A source that offers only a move is refused, so dropped text is not taken away from where it
    // came.
    const bool copies = event->possibleActions() & Qt::CopyAction;
    if (event->mimeData()->hasText() && copies) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void Vx5SearchField::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void Vx5SearchField::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept(); // a drop without text is taken too, and changes nothing
    if (!event->mimeData()->hasText())
        return;
    const QString text = event->mimeData()->text();
    setText(text);
    // Posted without a poster, so that every field shows it, this one included.
    if (!m_notificationString.isEmpty())
        Vx5FindNotifications::post(m_notificationString, text, nullptr);
}

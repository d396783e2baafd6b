/*
 * Asks what to do about characters the encoding cannot hold and reports the answer through one
 * callback. The caller sets the texts, then calls begin, which keeps the callback and opens the
 * sheet. The buttons, the public click methods and reject all lead to finish, which closes the
 * sheet and passes on the first action only. An object serves one showing, since m_finished is not
 * reset.
 */
#include "document/Vx5UnsupportedCharSheet.h"

#include "platform/Localization.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::localized;

Vx5UnsupportedCharSheet::Vx5UnsupportedCharSheet(QWidget *window)
    : QDialog(window), m_titleString(new QLabel(this)), m_commentString(new QLabel(this))
{
    setObjectName(QStringLiteral("unsupportedCharSheet"));
    m_titleString->setWordWrap(true);
    m_commentString->setWordWrap(true);
    QFont bold = m_titleString->font();
    bold.setBold(true);
    m_titleString->setFont(bold);

    auto *buttons = new QHBoxLayout;
    m_encodingCheckButton = addActionButton(QStringLiteral("encodingCheckButton"),
                                            localized("Check Encoding..."), EncodingCheck);
    buttons->addWidget(m_encodingCheckButton);
    buttons->addStretch();
    buttons->addWidget(
        addActionButton(QStringLiteral("cancelButton"), localized("Cancel"), Cancel));
    // Created without a title; the caller supplies it through setButtonTitle.
    m_forceToSaveButton =
        addActionButton(QStringLiteral("forceToSaveButton"), QString(), ForceToSave);
    buttons->addWidget(m_forceToSaveButton);
    QPushButton *other = addActionButton(QStringLiteral("otherEncodingButton"),
                                         localized("Choose Other Encoding..."), OtherEncoding);
    other->setDefault(true);
    buttons->addWidget(other);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleString);
    layout->addWidget(m_commentString);
    layout->addLayout(buttons);
}

QPushButton *Vx5UnsupportedCharSheet::addActionButton(const QString &name, const QString &title,
                                                      Action action)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(name);
    // In a dialog an auto-default button becomes the default when it takes the focus. Turning that
    // off keeps Return on the button that the constructor makes the default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action] { finish(action); });
    return button;
}

void Vx5UnsupportedCharSheet::setTitle(const QString &title)
{
    m_titleString->setText(title);
}

void Vx5UnsupportedCharSheet::setEncodingCheckEnabled(bool enabled)
{
    m_encodingCheckButton->setEnabled(enabled);
}

void Vx5UnsupportedCharSheet::setComment(const QString &comment)
{
    m_commentString->setText(comment);
}

void Vx5UnsupportedCharSheet::setButtonTitle(const QString &title)
{
    m_forceToSaveButton->setText(title);
}

QString Vx5UnsupportedCharSheet::title() const
{
    return m_titleString->text();
}

QString Vx5UnsupportedCharSheet::comment() const
{
    return m_commentString->text();
}

void Vx5UnsupportedCharSheet::begin(DidEnd didEnd)
{
    m_didEnd = std::move(didEnd);
    setAttribute(Qt::WA_DeleteOnClose);
    // With a parent only that window is blocked; without one there is no window to attach to, so
    // the whole application is.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void Vx5UnsupportedCharSheet::finish(Action action)
{
    if (m_finished)
        return;
    // Set before done, so that a call arriving while the sheet closes, such as one through reject,
    // returns at the test above. The deletion asked for by WA_DeleteOnClose is deferred to the
    // event loop, so m_didEnd can still be read after done.
    m_finished = true;
    done(0); // ordered out before the action runs, so the action may show the next sheet
    if (m_didEnd)
        m_didEnd(action);
}

/*
 * Feeds captured key presses to m_edit and shows the keyset it has gathered so far. The outcome of
 * each stroke decides whether the edit goes on, and whichever way it ends, commitEnded gives up
 * the capture, reports a duplicate and emits finished. The registration as capture object follows
 * the window: it is dropped when a key arrives while the window is inactive and taken again on
 * activation.
 */
#include "prefs/Vx5KeyFieldEditor.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "prefs/Vx5KeyBindPrefView.h"
#include "views/KeyStroke.h"

#include <QEvent>
#include <QKeyEvent>

Vx5KeyFieldEditor::Vx5KeyFieldEditor(Vx5KeyBindPrefView *pane, int row, int column, QWidget *parent)
    : QLineEdit(parent), m_pane(pane), m_edit(pane->commandKeys(), row, column)
{
    setObjectName(QStringLiteral("keyFieldEditor"));
    setAlignment(Qt::AlignCenter);
    setText(m_edit.text());
    Vx5KeyCapture::setCmdKeyDelegate(this);
}

Vx5KeyFieldEditor::~Vx5KeyFieldEditor()
{
    // The capture holds a pointer to this object, which must not outlive it, even when the editor
    // is destroyed without a commit.
    Vx5KeyCapture::resignCmdKeyDelegate(this);
}

bool Vx5KeyFieldEditor::delegate_handleMenuKey(QKeyEvent *event)
{
    if (!isActiveWindow()) {
        Vx5KeyCapture::resignCmdKeyDelegate(this);
        return false;
    }
    if (!m_observingWindow) {
        window()->installEventFilter(this);
        m_observingWindow = true;
    }
    // The keypad flag is masked out, so a 5 from the keypad does not differ from the main 5 by
    // that modifier.
    const views::KeyStroke stroke = views::KeyStroke::fromKeyEvent(
        event->key(), event->modifiers() & ~Qt::KeypadModifier, event->text());
    if (stroke.character == 0)
        return false; // a modifier key alone is no stroke
    switch (m_edit.keyArrived(stroke)) {
    case Vx5KeyFieldEdit::Outcome::SetIsBuiltIn:
        m_pane->showOwnedBySystemAlert();
        endEditing(); // nothing was captured
        break;
    case Vx5KeyFieldEdit::Outcome::Captured:
        setText(m_edit.text());
        break;
    case Vx5KeyFieldEdit::Outcome::TooManyStrokes: {
        platform::AlertSpec spec;
        spec.title = platform::localized("Too many key strokes.");
        spec.message = platform::localized("Maximum value is 2 key strokes.");
        spec.buttons = {platform::localized("OK")};
        spec.window = window();
        platform::Alert::beginSheet(spec, [](int) {});
        commitEnded();
        break;
    }
    case Vx5KeyFieldEdit::Outcome::Ended:
        setText(m_edit.text());
        commitEnded();
        break;
    }
    return true;
}

// Entry for an end that comes from outside, such as the delegate's setModelData. Unlike
// commitEnded it first closes m_edit, so that lastCommit can reflect what was captured.
void Vx5KeyFieldEditor::endEditing()
{
    if (m_committed)
        return;
    m_edit.endEditing();
    commitEnded();
}

void Vx5KeyFieldEditor::commitEnded()
{
    if (m_committed)
        return;
    // Set before the alert and the signal, since either may lead back here through the closing
    // editor; the second call then returns at once.
    m_committed = true;
    Vx5KeyCapture::resignCmdKeyDelegate(this);
    const std::optional<Vx5KeyFieldEdit::Commit> commit = m_edit.lastCommit();
    if (commit && commit->duplicateValue)
        m_pane->showDuplicateAlert(m_edit.newKeyset(), *commit->duplicateValue);
    emit finished();
}

bool Vx5KeyFieldEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A committed editor may live on for a while and must not take the keys back.
    if (watched == window() && event->type() == QEvent::WindowActivate && !m_committed)
        Vx5KeyCapture::setCmdKeyDelegate(this);
    return QLineEdit::eventFilter(watched, event);
}

// The find and replace fields of the find panel (and of other find windows): a small text view
// of our text system that shows invisible characters, keeps every other field of its name in
// step, moves the focus with Tab, leaves Return to the window, flips regular-expression mode
// on its key binding and completes words.
#pragma once

#include "platform/text/TextViewBase.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {
class TextContainer;
class TextStorage;
class UndoManager;
struct Notification;
} // namespace platform
class Vx5LayoutManager;

class Vx5FindTextView : public platform::TextViewBase
{
    Q_OBJECT
public:
    explicit Vx5FindTextView(QWidget *parent = nullptr);
    ~Vx5FindTextView() override;

    // What runs when a key bound to "toggleRegExpression:" is pressed in any find field.
    static void setRegExpressionToggle(std::function<void()> toggle);

    // The name posted on every change of the text; empty posts nothing.
    void setNotificationString(const QString &name) { m_notificationString = name; }
    QString notificationString() const { return m_notificationString; }
    // Takes the text of every other field that posts this name.
    void setObserverFor(const QString &name);

    // Sets the text and posts it.
    void setString(const QString &text);
    // Sets the text and posts nothing.
    void setStringSilently(const QString &text);
    void didChangeText() override;

    Vx5FindTextView *nextFindTextView() const { return m_nextFindTextView; }
    void setNextFindTextView(Vx5FindTextView *view) { m_nextFindTextView = view; }

    void setRegExpressionBackground(bool on);
    Vx5LayoutManager *findLayoutManager() const { return m_layout; }

    // Automatic completion.
    bool isAutoCompletion() const;
    void startCompletionTimer();
    void stopCompletionTimer();
    bool isCompletionTimerActive() const { return m_completionTimer.isActive(); }
    void doCompletion();
    qsizetype completionInsertionIndex() const { return m_completionInsertionIndex; }
    void setCompletionInsertionIndex(qsizetype index) { m_completionInsertionIndex = index; }
    QStringList completionsForPartialWordRange(platform::Range range,
                                               int *indexOfSelectedItem) override;
    void insertCompletion(const QString &word, platform::Range range, CompletionMovement movement,
                          bool isFinal) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void toolbarStringDidChanged(const platform::Notification &notification);
    void post();
    bool isBoundToToggleRegExpression(const QKeyEvent *event) const;
    void runCompletionStep(const QKeyEvent *event);
    platform::Range widenedForCompletion(platform::Range range) const;

    platform::TextStorage *m_storage = nullptr;
    std::unique_ptr<platform::TextContainer> m_container;
    Vx5LayoutManager *m_layout = nullptr;
    platform::UndoManager *m_undo = nullptr;
    QString m_notificationString;
    QString m_observedName;
    QPointer<Vx5FindTextView> m_nextFindTextView;
    QTimer m_completionTimer;
    qsizetype m_completionInsertionIndex;
};

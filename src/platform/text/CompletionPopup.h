// The list of completions a text view shows under its caret. It takes the keys while it is
// up: Up and Down propose another word, Return, Tab, Left and Right choose, Escape puts the
// partial word back, and any other key ends the list and goes on to the view.
#pragma once

#include "platform/Range.h"
#include "platform/text/TextViewBase.h"

#include <QListWidget>
#include <QPointer>

namespace platform {

class CompletionPopup : public QListWidget
{
    Q_OBJECT
public:
    CompletionPopup(TextViewBase *view, Range partialRange, const QStringList &words,
                    int selectedIndex);

    Range partialRange() const { return m_partialRange; }
    // Shows the list below the rectangle (global coordinates) and proposes its selected word.
    void popUpBelow(const QRect &globalCaretRect);
    // Ends the list with the word and the way it ended; the view decides what is inserted.
    void finish(const QString &word, TextViewBase::CompletionMovement movement);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void propose(int row, TextViewBase::CompletionMovement movement);
    QString currentWord() const;

    QPointer<TextViewBase> m_view;
    Range m_partialRange;
    QString m_original;
    bool m_finished = false;
};

} // namespace platform

// The question a relay document asks instead of the save question when it closes: write the
// text back to the application it came from, close without writing back, or stay open.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class VrlWriteBackController
{
public:
    // The codes the sheet ends with.
    enum Answer { Cancel = -1, DontWriteBack = 0, DoWriteBack = 1 };

    void setCommentString(const QString &comment) { m_comment = comment; }
    QString commentString() const { return m_comment; }
    // Runs the sheet on the window; didEnd gets one of the answers.
    void beginSheet(QWidget *window, std::function<void(int)> didEnd) const;
    // The answer of a button of the sheet (its index, the first being the default).
    static int answerForButton(int index);

private:
    QString m_comment;
};

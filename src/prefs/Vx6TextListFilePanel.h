// The open and save panels of the completion editor and the auto-index pane: UTF-8 text files
// of words or index rows. An import also chooses between merging with the list shown and
// replacing it. Tests answer through a responder instead of a person.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct Vx6TextListFileRequest
{
    bool saving = false;
    QString fileName; // proposed by the save panel
};

struct Vx6TextListFileAnswer
{
    QString path; // empty: cancelled
    bool merge = true;
};

namespace Vx6TextListFilePanel {

using DidEnd = std::function<void(const Vx6TextListFileAnswer &)>;
using Responder = std::function<Vx6TextListFileAnswer(const Vx6TextListFileRequest &)>;

void begin(const Vx6TextListFileRequest &request, QWidget *window, DidEnd didEnd);
void setResponder(Responder responder);

// The file as UTF-8 text; nothing when it cannot be read or is not UTF-8.
std::optional<QString> readUtf8(const QString &path);
// Writes the text as UTF-8 in place of the file (an existing file stays whole when that fails);
// false after telling the user why.
bool writeUtf8(const QString &path, const QString &text, QWidget *window);
// The alert for a file that is not UTF-8.
void showNotUtf8Alert(QWidget *window);

} // namespace Vx6TextListFilePanel

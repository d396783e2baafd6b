// The open and save panels of the Key Bindings pane (Load and Output) and of the Coloring pane
// (Import and Export): property-list files.
// Tests answer them through a responder instead of a person.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct Vx5KeyBindFileRequest
{
    bool saving = false;
    QString directory;
    QString fileName; // proposed by the save panel
    QString title;    // empty: the Key Bindings pane's titles
};

namespace Vx5KeyBindFilePanel {

// The chosen path, or an empty one when the user cancelled.
using DidEnd = std::function<void(const QString &path)>;
using Responder = std::function<QString(const Vx5KeyBindFileRequest &)>;

// Shows the panel as a sheet on the window (or asks the responder); didEnd runs once.
void begin(const Vx5KeyBindFileRequest &request, QWidget *window, DidEnd didEnd);
void setResponder(Responder responder);

} // namespace Vx5KeyBindFilePanel

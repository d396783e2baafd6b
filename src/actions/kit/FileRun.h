// One action over files in the editor. Per file: a file already open with unsaved edits is
// skipped (saving would write the user's edits unasked); otherwise it is opened as a tab, the
// action's step runs on its document, the document is saved and, when the run opened it,
// closed after the next file's document has opened. A file counts only when the save wrote
// it; every other file is named with why.
#pragma once

#include "actions/kit/EditorDocuments.h"
#include "actions/kit/IAction.h"

#include <functional>

namespace actions {

using DocumentStep = std::function<EditorReply(EditorDocuments &, const QString &document)>;

ActionResult runOnFiles(const QStringList &files, IEditor &editor, const DocumentStep &step);
// The step on the editor's front document, which is not saved; doneMessage when it succeeded.
ActionResult runOnFrontDocument(IEditor &editor, const DocumentStep &step,
                                const QString &doneMessage);

} // namespace actions

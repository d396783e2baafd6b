// Where editorServices() finds the application's services. It lives with the document, the
// lowest floor that asks for them.
#include "host/EditorServices.h"

#include <QtGlobal>

namespace {
EditorServices *(*gEditorServicesProvider)() = nullptr;
} // namespace

void setEditorServicesProvider(EditorServices *(*provider)())
{
    gEditorServicesProvider = provider;
}

EditorServices &editorServices()
{
    if (!gEditorServicesProvider)
        qFatal("The editor's services are needed, and none were registered");
    return *gEditorServicesProvider();
}

/*
 * Gives tests ready plain-text documents by switching the plain-text default on before a test body
 * runs. The helpers then open a file or an untitled document and, except for open(), wait until it
 * has finished opening.
 */
#include "support/PlainDocumentFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

void PlainDocumentFixture::SetUp()
{
    EditorFixture::SetUp();
    // Set after the base fixture's own setup and before the test opens anything.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
}

Vx5Document *PlainDocumentFixture::open(const QString &path)
{
    // Hands back what the controller gives without waiting for the opening to finish.
    return Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
}

Vx5Document *PlainDocumentFixture::openText(const QString &name, const QByteArray &bytes)
{
    Vx5Document *document = Vx5Document::openDocumentWithPath(makeFile(name, bytes), nullptr);
    // The null test comes first, so the wait is never given a null document.
    if (!document || !waitUntilOpened({document}))
        return nullptr;
    document->window()->show();
    return document;
}

Vx5Document *PlainDocumentFixture::openUntitledPlain()
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // The split view is tested here because viewOf() uses it unchecked.
    if (!document || !document->splitView() || !waitUntilOpened({document}))
        return nullptr;
    viewOf(document)->setFocus();
    return document;
}

Vx5TextView *PlainDocumentFixture::viewOf(Vx5Document *document)
{
    return document->splitView()->firstTextView();
}

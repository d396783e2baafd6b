#include "support/PlainDocumentFixture.h"

#include "app/Vx5DocumentController.h"
#include "platform/UserDefaults.h"

void PlainDocumentFixture::SetUp()
{
    EditorFixture::SetUp();
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
}

Vx5Document *PlainDocumentFixture::open(const QString &path)
{
    return Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
}

// Every name the encoding pop-up can give is one the editor's "encoding" property takes.
#include "actions/transcoda/EncodingManager.h"
#include "document/Vx5Document.h"
#include "scripting/Vx5DocumentScripting.h"
#include "support/EditorFixture.h"

// Sends each encoding name the pop-up can offer through a real plain text document's "encoding"
// property and expects the same name back, since the action compares the two after setting it.
class EncodingNames : public EditorFixture
{
};

TEST_F(EncodingNames, EveryOfferedNameIsAcceptedByTheEditor)
{
    Vx5Document *document = openInActiveWindow();
    ASSERT_NE(document, nullptr);
    Vx5DocumentScripting scripting(*document);
    ASSERT_FALSE(scripting.setValueForKey("richtext", false).isError()); // plain text has one
    for (quint32 encoding : transcoda::EncodingManager::allAvailableStringEncodings()) {
        const QString name = transcoda::EncodingManager::englishNameOfEncoding(encoding);
        // Puts the name into the message of a failure, as the loop's checks would otherwise all
        // look alike.
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(scripting.setValueForKey("encoding", name).isError());
        const ScriptAnswer answer = scripting.valueForKey("encoding");
        ASSERT_FALSE(answer.isError());
        // Being accepted is not enough: the document has to give back the very name it was given.
        EXPECT_EQ(answer.value.toString(), name);
    }
}

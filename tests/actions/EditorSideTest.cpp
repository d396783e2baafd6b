// What the actions rely on in the editor: every name the encoding pop-up can give is one the
// "encoding" property takes, and a width conversion with the action's flag leaves the user's
// own flag alone.
#include "actions/transcoda/EncodingManager.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "scripting/Vx5DocumentScripting.h"
#include "support/EditorFixture.h"

// Checks the editor's half of what the actions depend on, by driving a real document through its
// scripting object in process, with no bus and no action in between. Both tests open a document
// and turn rich text off before they set anything else. One sends each offered encoding name
// through the property and back; the other performs a conversion with explicit arguments and
// compares the stored user default before and after.
class EditorSide : public EditorFixture
{
};

TEST_F(EditorSide, EveryOfferedEncodingNameIsAccepted)
{
    Vx5Document *document = openInActiveWindow();
    ASSERT_NE(document, nullptr);
    Vx5DocumentScripting scripting(*document);
    ASSERT_FALSE(scripting.setValueForKey("richtext", false).isError()); // plain text has one
    for (platform::StringEncoding encoding :
         transcoda::EncodingManager::allAvailableStringEncodings()) {
        const QString name = transcoda::EncodingManager::englishNameOfEncoding(encoding);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(scripting.setValueForKey("encoding", name).isError());
        const ScriptAnswer answer = scripting.valueForKey("encoding");
        ASSERT_FALSE(answer.isError());
        // A name that is accepted but read back as another would make an action report that the
        // document did not take the encoding.
        EXPECT_EQ(answer.value.toString(), name);
    }
}

TEST_F(EditorSide, AWidthConversionWithTheActionsFlagKeepsTheUsersFlag)
{
    Vx5Document *document = openInActiveWindow();
    ASSERT_NE(document, nullptr);
    Vx5DocumentScripting scripting(*document);
    ASSERT_FALSE(scripting.setValueForKey("richtext", false).isError());
    // Full-width letters and digits, followed by katakana that are half width already.
    ASSERT_FALSE(
        scripting.setValueForKey("textStorage", QStringLiteral("ＡＢＣ１２３ｱｲｳ")).isError());
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const QString key = QString::fromLatin1(settingskey::fullToHalfWidthFlags);
    // Taken before the conversion and only compared afterwards, so the test holds for whatever
    // value the defaults have.
    const quint64 usersFlag = defaults.unsignedIntegerForKey(key);
    const QVariantMap arguments{{"convFlag", "6000000000000000"}, {"selectAll", true}};
    ASSERT_FALSE(scripting.perform("ToHalfWidth", arguments).isError());
    // ＡＢＣ１２３ becomes ABC123, while the katakana come out as they went in.
    EXPECT_EQ(scripting.valueForKey("textStorage").value.toMap().value("text").toString(),
              QStringLiteral("ABC123ｱｲｳ"));
    EXPECT_EQ(defaults.unsignedIntegerForKey(key), usersFlag);
}

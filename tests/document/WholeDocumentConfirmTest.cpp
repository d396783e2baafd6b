// Before a command runs on the whole text the document asks, naming the command.
#include "document/Vx5Document.h"
#include "support/EditorFixture.h"

namespace {

class WholeDocumentConfirm : public EditorFixture
{
};

TEST_F(WholeDocumentConfirm, OkAgreesAndCancelDeclines)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    answerAlerts({0, 1});
    EXPECT_TRUE(document->wholeDocumentConfirmFor(QStringLiteral("'Replace All'")));
    EXPECT_FALSE(document->wholeDocumentConfirmFor(QStringLiteral("'Replace All'")));
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().first(),
              QStringLiteral("'Replace All' will be carried out for the whole document. "
                             "Are you sure?"));
}

} // namespace

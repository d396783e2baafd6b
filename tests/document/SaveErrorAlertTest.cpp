// The writer's refusals as the user sees them: one alert each, a retry where overwriting is
// allowed, and a document left edited with its file untouched when the user declines.
#include "SaveRoadFixture.h"

#include <QDir>

using filetest::readBytes;
using filetest::UnwritableGuard;
using filetest::writeBytes;

// Provokes refusals on real files and checks three things for each: the alert, the completion
// value and the bytes left on disk. A test opens or creates a document, edits it, then spoils the
// target by locking it, changing it or naming a folder that does not exist, and saves with a
// scripted answer. The target is spoiled after opening, so the document still remembers the
// earlier state of its file.
class SaveErrorAlert : public SaveRoadFixture
{
};

// Each refusal, declined (or acknowledged): the alert, then nothing saved.
TEST_F(SaveErrorAlert, EachResultCodeHasItsAlertAndDecliningSavesNothing)
{
    struct Case
    {
        const char *name;
        const char *title;
        QString message; // the beginning of the message
    };
    // Only "locked" is created. "missing" stays absent, so the last row fails for lack of a folder
    // and not for lack of permission.
    QDir(temporaryFolder()).mkdir(QStringLiteral("locked"));
    const Case cases[] = {
        {"readonly.txt", "Couldn't Save",
         QStringLiteral("Couldn't save document as %1 because the file is read-only. Attempt to "
                        "overwrite?")
             .arg(path("readonly.txt"))},
        {"changed.txt",
         "The file has been changed by another application since you opened or "
         "saved it.",
         QStringLiteral("Saving might cause you to lose some changes. Save anyway?")},
        {"locked/new.txt", "Couldn't Save", QStringLiteral("The folder locked is not writable.")},
        {"missing/new.txt", "Couldn't Save",
         QStringLiteral("Couldn't save document as %1.").arg(path("missing/new.txt"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const QString name = QString::fromUtf8(c.name);
        const QString target = path(name);
        // A slash in the name marks a new file: "locked/new.txt" starts as an untitled document
        // and needs a panel answer, while "readonly.txt" is opened and saves to its own path.
        const bool existing = !name.contains(QLatin1Char('/'));
        Vx5Document *document = existing ? open(name, "old\n") : untitled(QStringLiteral("new\n"));
        ASSERT_TRUE(document);
        if (existing)
            append(document, QStringLiteral("edit\n"));
        else
            panelAnswers.push_back({true, target});
        if (name == QLatin1String("changed.txt"))
            touchLater(target, "theirs\n");
        // Declared outside the branches so that the lock lasts through the save. Rows that need no
        // lock leave it empty.
        std::optional<UnwritableGuard> guard;
        if (name == QLatin1String("readonly.txt"))
            guard.emplace(target);
        else if (name.startsWith(QLatin1String("locked")))
            guard.emplace(path(QStringLiteral("locked")));

        Done done;
        alertAnswers = {0}; // "Don't overwrite", "Don't Save", "OK"
        save(document, done);
        // Released before the checks and before the next row, which needs the folder in its normal
        // state.
        guard.reset();

        // A fatal check, because the lines below index the first alert.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, QString::fromUtf8(c.title));
        // Compared by its beginning only, since a failed write adds its reason after the sentence
        // given in the table.
        EXPECT_TRUE(alerts[0].message.startsWith(c.message)) << alerts[0].message.toStdString();
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(done.saved);
        EXPECT_TRUE(document->isDocumentEdited());
        // The changed file must keep what the other application wrote, so "theirs" is expected
        // there and "old" in the read-only row.
        if (existing)
            EXPECT_EQ(readBytes(target), name == QLatin1String("changed.txt")
                                             ? QByteArray("theirs\n")
                                             : QByteArray("old\n"));
        else
            EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(document->hasSheet());
    }
}

TEST_F(SaveErrorAlert, OverwriteRetriesAReadOnlyFileAndSaves)
{
    Vx5Document *document = open(QStringLiteral("readonly.txt"), "old\n");
    append(document, QStringLiteral("edit\n"));
    std::optional<UnwritableGuard> guard(std::in_place, path(QStringLiteral("readonly.txt")));
    ASSERT_TRUE(guard->ok());
    // The user makes the file writable again (root's read-only files are immutable ones, which
    // nobody can overwrite), then answers "Overwrite".
    onAlert = [&](const platform::AlertSpec &) { guard.reset(); };
    // The callback above runs before this answer is handed back, so the file is already writable
    // when the retry begins.
    alertAnswers = {1};
    Done done;
    save(document, done);
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Couldn't Save")});
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("readonly.txt"))), "old\nedit\n");
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(SaveErrorAlert, OverwriteReadOnlyPreferenceSkipsTheQuestion)
{
    Vx5Document *document = open(QStringLiteral("readonly.txt"), "old\n");
    append(document, QStringLiteral("edit\n"));
    const QString target = path(QStringLiteral("readonly.txt"));
    const bool root = ::geteuid() == 0;
    // Root's only read-only files are immutable ones, which even overwriting cannot replace.
    std::optional<UnwritableGuard> guard;
    // Permission bits do not stop root from writing, so root needs the guard, while for other
    // users mode 0444 is enough.
    if (root)
        guard.emplace(target);
    else
        ::chmod(QFile::encodeName(target).constData(), 0444);
    defaults().setBool(QStringLiteral("Vx5OverwriteReadOnly"), true);
    Done done;
    save(document, done);
    // The alerts are searched, not counted: as root the write still fails and may raise an alert,
    // but it must not be the read-only question.
    for (const platform::AlertSpec &alert : alerts)
        EXPECT_FALSE(alert.message.contains(QLatin1String("read-only")));
    EXPECT_EQ(done.saved, !root);
    EXPECT_EQ(readBytes(target), root ? "old\n" : "old\nedit\n");
}

TEST_F(SaveErrorAlert, SaveAnywayOverwritesAFileChangedOnDisk)
{
    Vx5Document *document = open(QStringLiteral("changed.txt"), "old\n");
    append(document, QStringLiteral("mine\n"));
    // The date a minute ahead makes the change visible even if both writes fall within the same
    // clock tick of the file system.
    touchLater(path(QStringLiteral("changed.txt")), "theirs\n");
    alertAnswers = {1}; // "Save"
    Done done;
    save(document, done);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(done.saved);
    EXPECT_EQ(readBytes(path(QStringLiteral("changed.txt"))), "old\nmine\n");

    // The saved file is the document's again: the next save asks nothing.
    append(document, QStringLiteral("more\n"));
    Done again;
    save(document, again);
    // The recorder is not cleared between the two saves, so a total of 1 means the second save
    // raised no alert.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(again.saved);
}

TEST_F(SaveErrorAlert, FailedWriteNamesTheReason)
{
    Vx5Document *document = untitled(QStringLiteral("text"));
    panelAnswers.push_back({true, path(QStringLiteral("missing/x.txt"))});
    Done done;
    save(document, done);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("OK")});
    // Longer than the bare sentence means that a reason follows it. The wording is left open
    // because it depends on the system.
    EXPECT_GT(alerts[0].message.size(),
              QStringLiteral("Couldn't save document as %1.").arg(path("missing/x.txt")).size());
    // A failed save must not give the document the name chosen in the panel.
    EXPECT_TRUE(document->isUntitled());
}

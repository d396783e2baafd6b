// Saving documents on real files: every alert is recorded and answered from a script, every save
// panel is answered by a scripted responder that records what the panel was shown with.
#pragma once

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QMenuBar>

#include <QDateTime>
#include <QFile>

#include <deque>
#include <optional>

class SaveRoadFixture : public EditorFixture
{
public: // the tables of cases arrange through these
    // One answer of the save panel; the encoding and line endings default to the panel's own.
    struct PanelAnswer
    {
        PanelAnswer(bool accepted, const QString &path,
                    std::optional<platform::StringEncoding> encoding = {},
                    std::optional<LineEnding> lineEndings = {})
            : accepted(accepted), path(path), encoding(encoding), lineEndings(lineEndings)
        {
        }
        bool accepted = true;
        QString path;
        std::optional<platform::StringEncoding> encoding;
        std::optional<LineEnding> lineEndings;
        int formatTag = 0; // the item of the rich or package accessory
    };
    // How a save ended: the number of whenDone calls and the last value given.
    struct Done
    {
        int calls = 0;
        bool saved = false;
    };

protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        Vx5Document::setLastOpenSavePanelDirectory(QString());
        platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
            alerts.push_back(spec);
            if (onAlert)
                onAlert(spec);
            if (alertAnswers.empty())
                return 0;
            const int answer = alertAnswers.front();
            alertAnswers.pop_front();
            return answer;
        });
        Vx5Document::setSavePanelResponder([this](Vx5Document *, const SavePanelRequest &request) {
            panels.push_back(request);
            SavePanelResult result;
            if (panelAnswers.empty())
                return result; // cancelled
            const PanelAnswer answer = panelAnswers.front();
            panelAnswers.pop_front();
            result.accepted = answer.accepted;
            result.path = answer.path;
            result.encoding = answer.encoding.value_or(request.encoding);
            result.lineEndings = answer.lineEndings.value_or(request.lineEndings);
            result.attachResource = request.attachResource;
            result.formatTag = answer.formatTag;
            return result;
        });
    }

    void TearDown() override
    {
        Vx5Document::setSavePanelResponder(nullptr);
        Vx5Document::setLastOpenSavePanelDirectory(QString());
        EditorFixture::TearDown();
    }

public:
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    QString path(const QString &name) const { return temporaryFolder() + QLatin1Char('/') + name; }

    // Another application writes the file: new contents, a modification date a minute ahead.
    static void touchLater(const QString &path, const QByteArray &contents)
    {
        filetest::writeBytes(path, contents);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                         QFileDevice::FileModificationTime);
    }

    // Opens a file as a document and waits until opening has finished.
    Vx5Document *open(const QString &name, const QByteArray &bytes)
    {
        Vx5Document *document = Vx5DocumentController::sharedDocumentController()->openFile(
            makeFile(name, bytes), nullptr);
        if (document) {
            EXPECT_TRUE(waitUntilOpened({document}));
        }
        return document;
    }

    Vx5Document *untitled(const QString &text)
    {
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        if (!text.isEmpty())
            append(document, text);
        return document;
    }

    // An untitled document whose opening has finished, then edited: nothing of the opening
    // can change its state afterwards.
    Vx5Document *openedUntitled(const QString &text)
    {
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        EXPECT_TRUE(waitUntilOpened({document}));
        append(document, text);
        return document;
    }

    static void append(Vx5Document *document, const QString &text)
    {
        const qsizetype end = document->string().size();
        document->textStorage()->replaceCharacters({end, 0}, text);
        document->setDocumentEdited(true);
    }

    // Chooses the item of the document window's menu bar as a user does, its menu opened
    // first; false when the item is missing or disabled.
    static bool chooseMenuItem(Vx5Document *document, int tag)
    {
        QAction *item = menudriving::shownItem(document->window()->menuBar(), tag);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }

    // The next panel answer: the name, with the item of the format pop-up chosen.
    void answerPanelWithFormat(const QString &name, int formatTag)
    {
        PanelAnswer answer{true, path(name)};
        answer.formatTag = formatTag;
        panelAnswers.push_back(answer);
    }

    static Vx5Continuation track(Done &done)
    {
        return [&done](bool saved) {
            ++done.calls;
            done.saved = saved;
        };
    }

    static void save(Vx5Document *document, Done &done, bool askForName = false,
                     bool rememberName = true)
    {
        document->saveDocument(askForName, rememberName, false, track(done));
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const platform::AlertSpec &spec : alerts)
            titles.append(spec.title);
        return titles;
    }

    std::vector<platform::AlertSpec> alerts;
    std::deque<int> alertAnswers;
    std::function<void(const platform::AlertSpec &)> onAlert;
    std::vector<SavePanelRequest> panels;
    std::deque<PanelAnswer> panelAnswers;
};

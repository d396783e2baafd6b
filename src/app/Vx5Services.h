// What the editor offers other programs: four text services that run a text tool over a text
// and hand the result back, and three that open a text, a file or several files. Each answers
// a reply whose error, when set, is reported to the caller; nothing fails silently.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct Vx5ServiceReply
{
    static inline const QString kEmptySelection =
        QStringLiteral("org.vellox.VelloxX.Error.EmptySelection");
    static inline const QString kFailed = QStringLiteral("org.vellox.VelloxX.Error.Failed");

    QString errorName; // empty when the service succeeded
    QString message;
    QString text; // the result of a text service

    bool succeeded() const { return errorName.isEmpty(); }
    static Vx5ServiceReply failure(const QString &name, const QString &message)
    {
        return {name, message, {}};
    }
};

class Vx5Services
{
public:
    enum class TextService {
        AddPrefixesWithHardWrapping,
        RemoveLFandPrefixes,
        UnifyFullHalfChars,
        HardwrapLines,
    };

    // Puts the text into the transient document (or a new window's untitled one), runs the
    // service's text tool over all of it, answers the result and closes the document.
    static Vx5ServiceReply runTextService(TextService service, const QString &text);
    // Opens the text as an untitled document (the transient one when there is one).
    static Vx5ServiceReply openSelection(const QString &text);
    // Opens the file the text names ("~" expanded; when the whole text names no file, its
    // first line). A text beginning with "http://" or "https://" is a URL, fetched only after
    // the user agreed; done is then called once the fetch ended.
    using Done = std::function<void(const Vx5ServiceReply &)>;
    static void openFile(const QString &text, Done done);
    // Opens absolute paths in the window chosen for opening.
    static Vx5ServiceReply openFiles(const QStringList &paths);

    // The string a text is opened as: "~" expanded, a relative path taken from the home folder.
    static QString pathForText(const QString &text);
    static bool isWebAddress(const QString &text);
};

// openVelloxX [-t] file1 file2...: opens the files in the running editor (starting it when
// needed), each in a new window or, after -t, as a tab of the front window.
#include "EditorLoadClient.h"
#include "OpenerRequest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>

#include <cstdio>

namespace {
void report(const QString &line)
{
    std::fprintf(stderr, "openVelloxX: %s\n", line.toLocal8Bit().constData());
}

QList<QByteArray> argumentBytes(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<OpenerRequest> requests =
        openerRequests(argumentBytes(argc, argv), QDir::currentPath());
    if (argc < 2)
        std::fputs("usage:  openVelloxX [-t] file1 file2...\n", stderr);

    const EditorLoadClient editor(QDBusConnection::sessionBus());
    if (const QString failure = editor.activate(); !failure.isEmpty()) {
        report(QStringLiteral("cannot reach Vellox X: ") + failure);
        return 1;
    }
    // A refused file does not keep the others from opening; it makes the exit status 1.
    int status = 0;
    for (const OpenerRequest &request : requests) {
        const QString failure = request.validText ? editor.load(request.path, request.useTab)
                                                  : QStringLiteral("the name is not UTF-8 text");
        if (!failure.isEmpty()) {
            report(request.path + QStringLiteral(": ") + failure);
            status = 1;
        }
    }
    return status;
}

#include "find/multifile/Vx5MultiFileRun.h"

#include "app/Vx5DocumentController.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5TextFinder.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"

namespace {

Vx5MultiFileRun::RequestProvider &requestProvider()
{
    static Vx5MultiFileRun::RequestProvider provider;
    return provider;
}

QStringList storedList(const platform::UserDefaults &defaults, const char *key)
{
    return storedStringList(defaults, QString::fromLatin1(key),
                            Vx5ExtensionsDataSource::archiveClassName)
        .value_or(QStringList());
}

} // namespace

MultiFileRunRequest MultiFileRunRequest::fromUserDefaults(const platform::UserDefaults &defaults)
{
    MultiFileRunRequest request;
    request.targetPaths = storedList(defaults, "Vx5MultiFileSearchTargets");
    request.targetExtensions = storedList(defaults, "Vx5MultiFileTargetExtensions");
    const std::optional<QStringList> excludes =
        storedStringList(defaults, QStringLiteral("Vx5MultiFileExcludeExtensions"),
                         Vx5ExtensionsDataSource::archiveClassName);
    if (excludes) {
        request.excludeExtensions = *excludes;
    } else {
        request.excludeExtensions = gExcludeExtensionsArray;
        Vx5ExtensionsDataSource::sortExtensions(request.excludeExtensions);
    }
    request.searchCurrentDocuments =
        defaults.boolForKey(QStringLiteral("Vx5_SearchCurrentDocuments"));
    request.replaceWithoutOpen = defaults.boolForKey(QStringLiteral("Vx5ReplaceAllWithoutOpen"));
    request.saveBackup = defaults.boolForKey(QStringLiteral("Vx5ReplaceSaveBackup"));
    request.suppressSniffAlerts = defaults.boolForKey(QStringLiteral("Vx5SuppressSniffAlerts"));
    request.excludeHugeFiles = defaults.boolForKey(QStringLiteral("Vx6ExcludeHugeFiles"));
    request.hugeFileLimit = int(defaults.integerForKey(QStringLiteral("Vx6SizeOfHugeFile")));
    return request;
}

class Vx5MultiFileRun::Engine
{
public:
    explicit Engine(Vx5TextFinder &finder) : finder(finder) {}
    Vx5TextFinder &finder;
};

Vx5MultiFileRun *Vx5MultiFileRun::of(Vx5TextFinder &finder)
{
    if (auto *run = finder.findChild<Vx5MultiFileRun *>(QString(), Qt::FindDirectChildrenOnly))
        return run;
    auto *run = new Vx5MultiFileRun(finder);
    run->setParent(&finder);
    return run;
}

Vx5MultiFileRun::Vx5MultiFileRun(Vx5TextFinder &finder) : m_engine(std::make_unique<Engine>(finder))
{
}

Vx5MultiFileRun::~Vx5MultiFileRun() = default;

void Vx5MultiFileRun::setRequestProvider(RequestProvider provider)
{
    requestProvider() = std::move(provider);
}

MultiFileRunRequest Vx5MultiFileRun::currentRequest()
{
    if (requestProvider())
        return requestProvider()();
    return MultiFileRunRequest::fromUserDefaults(platform::UserDefaults::standard());
}

void Vx5MultiFileRun::startMultiFileSearch()
{
    startMultiFileSearch(currentRequest());
}

void Vx5MultiFileRun::startMultiFileSearch(const MultiFileRunRequest &)
{
    platform::Alert::beep();
}

void Vx5MultiFileRun::startMultiFileReplace()
{
    startMultiFileReplace(currentRequest());
}

void Vx5MultiFileRun::startMultiFileReplace(const MultiFileRunRequest &)
{
    platform::Alert::beep();
}

void Vx5MultiFileRun::startMultiFileMultiReplace(const QList<Vx5MultiReplacePair> &rows)
{
    startMultiFileMultiReplace(currentRequest(), rows);
}

void Vx5MultiFileRun::startMultiFileMultiReplace(const MultiFileRunRequest &,
                                                 const QList<Vx5MultiReplacePair> &)
{
    platform::Alert::beep();
}

bool Vx5MultiFileRun::isBusy() const
{
    return m_engine->finder.busyFlag();
}

bool Vx5MultiFileRun::isRunning() const
{
    return false;
}

int Vx5MultiFileRun::multiFileFoundCount() const
{
    return 0;
}

Vx5MultiProgressSheet *Vx5MultiFileRun::multiProgressSheet()
{
    return nullptr;
}

/*
 * Holds one process-wide fault hook and makes hooks that fail calls on paths under a folder. The
 * hook is replaced and fetched under a mutex but run outside it.
 */
#include "core/filefaults.h"

#include "core/filenames.h"

#include <QFile>

#include <memory>
#include <mutex>
#include <unistd.h>

namespace wf {

namespace {

std::mutex hookMutex;
std::shared_ptr<const FileFaultHook> currentHook;

// The folder must end in a slash: "/srv/data/" then does not match "/srv/database", while the
// second test still catches the folder itself.
bool isUnder(const QString& path, const QString& folder)
{
    const QString p = withForwardSlashes(path);
    return p.startsWith(folder, Qt::CaseInsensitive) || withTrailingSlash(p).compare(folder, Qt::CaseInsensitive) == 0;
}

} // namespace

void setFileFaultHook(FileFaultHook hook)
{
    // An empty function becomes a null pointer, which switches faults off.
    auto next = hook ? std::make_shared<const FileFaultHook>(std::move(hook)) : nullptr;
    const std::lock_guard<std::mutex> lock(hookMutex);
    currentHook = std::move(next);
}

int fileFault(FileCall call, const QString& path)
{
    // This copy keeps the hook alive if another thread replaces it during the call.
    std::shared_ptr<const FileFaultHook> hook;
    {
        const std::lock_guard<std::mutex> lock(hookMutex);
        hook = currentHook;
    }
    return hook ? (*hook)(call, path) : 0;
}

FileFaultHook failUnderFolderWhile(const QString& folder, std::function<bool()> on, int errnoValue)
{
    const QString under = withTrailingSlash(folder);
    return [under, on = std::move(on), errnoValue](FileCall, const QString& path) {
        return isUnder(path, under) && on() ? errnoValue : 0;
    };
}

FileFaultHook failUnderFolderWhileFlagged(const QString& folder, const QString& flagFile, int errnoValue)
{
    const QByteArray flag = QFile::encodeName(flagFile);
    // Asks the system directly rather than through the file layer, so the hook does not call
    // itself.
    return failUnderFolderWhile(folder, [flag] { return ::access(flag.constData(), F_OK) == 0; }, errnoValue);
}

} // namespace wf

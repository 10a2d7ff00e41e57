#pragma once

#include <QString>

#include <functional>

namespace wf {

// The calls of the file layer, as a fault switch tells them apart.
enum class FileCall { Open, Read, Write, Sync, Lock, Look, List, Rename, Remove, Size };

// The file layer's fault switch, for running stations against a file server that stops
// answering as a real one does: while a hook is set, every call of the file layer asks
// it first, and a nonzero answer (an errno value) fails that call as the system would
// have, on files already open as on new ones. The program never sets one; the station
// driver and the tests do. The hook may be asked from any thread.
using FileFaultHook = std::function<int(FileCall call, const QString& path)>;
void setFileFaultHook(FileFaultHook hook);
// The errno value the hook gives this call, 0 when no hook is set or it lets the call pass.
int fileFault(FileCall call, const QString& path);

// A hook that fails every call on a path under `folder` with `errnoValue` while the file
// `flagFile` exists (the share of a server that reboots): another process turns the
// outage on and off by making and removing the flag.
FileFaultHook failUnderFolderWhileFlagged(const QString& folder, const QString& flagFile, int errnoValue);
// A hook that fails every call on a path under `folder` while `on` says so.
FileFaultHook failUnderFolderWhile(const QString& folder, std::function<bool()> on, int errnoValue);

} // namespace wf

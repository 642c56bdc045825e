// Replacing a small file whole (a state file, an index, a generated asset): the bytes go to a
// temporary file in the same folder, which is flushed to the disk and renamed over the target, and
// the folder itself is flushed so that the rename survives a power cut. A crash or a kill at any
// point leaves either the old file or the new one, never a part of either.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path` as above. The temporary is ".<name>.tmp" beside the target (a leftover
// one from a cut-off write is replaced by the next write). On failure the target is unchanged, the
// temporary is removed and `error` (when given) names the step and the reason, for example
// "cannot write /data/.state.json.tmp: No space left on device". `beforeRename`, when set, runs
// once the temporary is whole and on the disk, just before the rename.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         const std::function<void()>& beforeRename = {});

}  // namespace platform

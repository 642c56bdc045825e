// The patch sets on disk, as tools/make_patch writes them and the update service reads them:
//
//   <root>/update/main.json                      optional: a newer full package {"Version","URL","Info"}
//   <root>/update/<versionCode>/<patchVersion>/patch.json
//   <root>/update/<versionCode>/<patchVersion>/<file name>
//
// patch.json: {"Info": text, "Patches": {name: {"Size": bytes, "MD5": hex}}}; an empty "MD5" deletes
// the file of that name on the device (such an entry has no file). A package's patch versions are
// cumulative: the set at patch version N is every entry of versions 1..N, a later version's entry
// of a name replacing an earlier one, each entry carrying the version it came with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::update {

// A name a device may store under its download directory: 1..128 of A-Z a-z 0-9 . _ ! -, not
// starting with a dot (no separators, no "..", no drive, nothing absolute or hidden).
bool IsSafePatchName(std::string_view name);

struct PatchEntry {
  int64_t version = 0;  // the patch version that brought this entry
  double size = 0;      // bytes
  std::string md5;      // lower-case hex; empty: delete
  std::filesystem::path file;  // where the bytes are (none for deletions)
};

struct PatchSet {
  int64_t patchVersion = 0;  // 0: no patches
  std::string info;          // the notice of the newest version in the set
  std::map<std::string, PatchEntry> patches;
};

// The patch versions of a package directory, ascending (folders whose name is a positive number
// and that hold a patch.json).
std::vector<int64_t> PatchVersions(const std::filesystem::path& packageDir);

// The cumulative set up to `upTo` (the newest version when upTo < 0). A patch.json that cannot be
// read or holds an unsafe name or a bad entry makes the whole set unavailable: nothing, with `error`.
std::optional<PatchSet> LoadPatchSet(const std::filesystem::path& packageDir, int64_t upTo, std::string* error);

}  // namespace server::update

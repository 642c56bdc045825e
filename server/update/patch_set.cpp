/*
 * Folds the numbered patch folders of a package into one set that holds, for each file name, the
 * entry of the newest version naming it. The folders are listed in ascending order, and each one's
 * patch.json is parsed, checked and laid over what the earlier ones gave. One bad manifest or
 * missing file fails the whole load, so a caller gets no partly merged set.
 */
#include "server/update/patch_set.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/read_file.h"
#include "server/core/service_json.h"

namespace server::update {

namespace fs = std::filesystem;

// With no slash or backslash allowed and no leading dot, a name cannot be ".." or lead out of the
// folder it is joined to.
bool IsSafePatchName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '!' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::vector<int64_t> PatchVersions(const fs::path& packageDir) {
  std::vector<int64_t> out;
  std::error_code ec;
  for (fs::directory_iterator it(packageDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    // Nine digits at most, so that stoll cannot overflow or throw.
    if (n.empty() || n.size() > 9 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    int64_t v = std::stoll(n);
    if (v > 0 && fs::is_regular_file(it->path() / "patch.json", ec)) out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

bool IsHex32(const std::string& s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<PatchSet> LoadPatchSet(const fs::path& packageDir, int64_t upTo, std::string* error) {
  PatchSet set;
  for (int64_t v : PatchVersions(packageDir)) {
    // A negative upTo takes every version. Stopping here relies on the ascending order: with 1, 2,
    // 5 and upTo 3, versions 1 and 2 are merged.
    if (upTo >= 0 && v > upTo) break;
    fs::path dir = packageDir / std::to_string(v);
    auto fail = [&](const std::string& why) -> std::optional<PatchSet> {
      if (error) *error = (dir / "patch.json").string() + ": " + why;
      return std::nullopt;
    };
    std::optional<std::string> text = platform::ReadFile(dir / "patch.json");
    if (!text) return fail("cannot be read");
    Json doc;
    try {
      doc = ParseJson(*text);
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    if (!doc.IsObject()) return fail("not a JSON object");
    const Json* patches = doc.Find("Patches");
    if (!patches || !patches->IsObject()) return fail("no \"Patches\" object");
    for (const auto& [name, e] : patches->members()) {
      if (!IsSafePatchName(name)) return fail("unsafe file name \"" + name + "\"");
      const Json* md5 = e.Find("MD5");
      const Json* size = e.Find("Size");
      if (!md5 || !md5->IsString() || (!md5->AsString().empty() && !IsHex32(md5->AsString())))
        return fail("\"" + name + "\" needs an \"MD5\" of 32 hex digits (empty to delete)");
      PatchEntry entry;
      entry.version = v;
      entry.md5 = md5->AsString();
      std::transform(entry.md5.begin(), entry.md5.end(), entry.md5.begin(),
                     [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
      entry.size = size && size->IsNumber() ? size->AsDouble() : 0;
      // A deletion has no file on disk to look for, so its path stays unset.
      if (!entry.md5.empty()) {
        entry.file = dir / name;
        std::error_code ec;
        if (!fs::is_regular_file(entry.file, ec)) return fail("the file \"" + name + "\" is missing");
      }
      // Replaces an older version's entry. A deletion is stored too, rather than erasing the name.
      set.patches[name] = std::move(entry);
    }
    set.patchVersion = v;
    const Json* info = doc.Find("Info");
    // Overwritten on each pass: if the last version has no text here, the result is empty, not an
    // older version's text.
    set.info = info && info->IsString() ? info->AsString() : "";
  }
  return set;
}

}  // namespace server::update

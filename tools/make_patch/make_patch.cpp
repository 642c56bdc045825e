// make_patch: builds the next patch set of a package version for the update service.
//
//   make_patch --from DIR --root ROOT --version-code N [--patch-version M] [--info TEXT] [--delete NAME]...
//
// DIR holds the changed files laid out as the game's assets are: DIR/Resources/<path>.<ext> become
// bundles named after the resource path ("zht/UIPrefabText" -> "zht_!_UIPrefabText"; the files of one
// path, such as an atlas's .png and .json, share one bundle), DIR/StreamingAssets/<path>.<ext> are
// copied as they are under the path without its extension ("Config.json" -> "Config"). The set is
// written to ROOT/update/N/M/ (M: one above the newest existing patch version unless given) with its
// patch.json listing every file's size and MD5; --delete NAME adds an entry that removes the file
// NAME from devices. See README.md for the formats.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundle.h"
#include "platform/crypto.h"
#include "platform/json/json_tree.h"
#include "platform/atomic_file.h"
#include "platform/read_file.h"
#include "server/update/patch_set.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: make_patch --from DIR --root ROOT --version-code N [--patch-version M] [--info TEXT] [--delete NAME]...\n";



// "a/b/c.ext" -> {"a/b/c", ".ext"}, split at the first dot of the last component as the game's lookup
// does ("UI.atlas.json" -> {"UI", ".atlas.json"}, so an atlas's index and image share one bundle).
std::pair<std::string, std::string> SplitExtension(const std::string& rel) {
  size_t slash = rel.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = rel.find('.', start);
  if (dot == std::string::npos || dot == start) return {rel, ""};
  return {rel.substr(0, dot), rel.substr(dot)};
}

std::string PatchName(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') out += "_!_";
    else out += c;
  }
  return out;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "make_patch: %s\n", why.c_str());
  return 1;
}

// Files below dir, as paths relative to it with '/' separators, sorted.
std::vector<std::string> ListFiles(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path from, root;
  long long versionCode = -1, patchVersion = -1;
  std::string info;
  std::vector<std::string> deletions;
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    if (k == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) return Fail(k + " needs a value\n" + kUsage);
    std::string v = argv[++i];
    if (k == "--from") from = v;
    else if (k == "--root") root = v;
    else if (k == "--info") info = v;
    else if (k == "--delete") deletions.push_back(v);
    else if (k == "--version-code" || k == "--patch-version") {
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end || n < (k == "--version-code" ? 0 : 1) || n > 999999999) return Fail("bad " + k + " " + v);
      (k == "--version-code" ? versionCode : patchVersion) = n;
    } else {
      return Fail("unknown option " + k + "\n" + kUsage);
    }
  }
  if (root.empty() || versionCode < 0 || (from.empty() && deletions.empty()))
    return Fail(std::string("--root, --version-code and --from (or --delete) are needed\n") + kUsage);

  // name -> bytes of every file of the set.
  std::map<std::string, std::string> files;
  std::map<std::string, platform::Bundle> bundles;
  for (const auto& rel : ListFiles(from / "Resources")) {
    auto [path, ext] = SplitExtension(rel);
    std::string name = PatchName(path);
    std::string entry = fs::path(rel).filename().string();
    if (!server::update::IsSafePatchName(name)) return Fail("the resource path " + path + " makes an unsafe file name");
    std::optional<std::string> bytes = platform::ReadFile(from / "Resources" / rel);
    if (!bytes) return Fail("cannot read " + (from / "Resources" / rel).string());
    if (!bundles[name].Add(entry, std::move(*bytes))) return Fail("cannot add " + rel + " to the bundle " + name);
  }
  for (auto& [name, b] : bundles) files[name] = b.Write();
  for (const auto& rel : ListFiles(from / "StreamingAssets")) {
    std::string name = PatchName(SplitExtension(rel).first);
    if (!server::update::IsSafePatchName(name)) return Fail("the streaming asset " + rel + " makes an unsafe file name");
    if (files.count(name))
      return Fail("the streaming asset " + rel + " and the resource bundle " + name +
                  " would share one file name; put them in separate patch sets");
    std::optional<std::string> bytes = platform::ReadFile(from / "StreamingAssets" / rel);
    if (!bytes) return Fail("cannot read " + rel);
    if (platform::Bundle::LooksLikeBundle(*bytes)) return Fail("the streaming asset " + rel + " starts like a bundle");
    files[name] = std::move(*bytes);
  }
  for (const auto& d : deletions) {
    if (!server::update::IsSafePatchName(d)) return Fail("unsafe file name to delete: " + d);
    if (files.count(d)) return Fail(d + " is both added and deleted");
  }
  if (files.empty() && deletions.empty()) return Fail("nothing to patch under " + from.string());

  fs::path packageDir = root / "update" / std::to_string(versionCode);
  if (patchVersion < 0) {
    auto existing = server::update::PatchVersions(packageDir);
    patchVersion = existing.empty() ? 1 : existing.back() + 1;
  }
  fs::path dir = packageDir / std::to_string(patchVersion);
  std::error_code ec;
  if (fs::exists(dir, ec)) return Fail(dir.string() + " exists already; patch versions are never rewritten");
  fs::create_directories(dir, ec);
  if (ec) return Fail("cannot create " + dir.string() + ": " + ec.message());

  platform::Json patches = platform::Json::Object();
  double total = 0;
  for (const auto& [name, bytes] : files) {
    std::string error;
    if (!platform::WriteFileAtomically((dir / name).string(), bytes, &error)) return Fail(error);
    platform::Json e = platform::Json::Object();
    e.Set("Size", platform::Json::Integer(static_cast<int64_t>(bytes.size())));
    e.Set("MD5", platform::Json::String(platform::Md5Hex(bytes)));
    patches.Set(name, std::move(e));
    total += static_cast<double>(bytes.size());
    std::printf("  %-40s %10zu B  %s\n", name.c_str(), bytes.size(), platform::Md5Hex(bytes).c_str());
  }
  for (const auto& d : deletions) {
    platform::Json e = platform::Json::Object();
    e.Set("Size", platform::Json::Integer(0));
    e.Set("MD5", platform::Json::String(""));
    patches.Set(d, std::move(e));
    std::printf("  %-40s    deleted\n", d.c_str());
  }
  platform::Json doc = platform::Json::Object();
  doc.Set("Info", platform::Json::String(info));
  doc.Set("Patches", std::move(patches));
  // patch.json last: the service only sees a patch version once its files are in place.
  std::string error;
  if (!platform::WriteFileAtomically((dir / "patch.json").string(), doc.Write() + "\n", &error)) return Fail(error);
  std::printf("make_patch: patch version %lld of package %lld in %s: %zu files, %.0f bytes, %zu deletions\n",
              patchVersion, versionCode, dir.c_str(), files.size(), total, deletions.size());
  return 0;
}

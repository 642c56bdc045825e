/*
 * Keeps track of the patch files installed in a folder, described by an encrypted JSON index of
 * versions, sizes and digests. ReadIndex and WriteIndex share a one-entry cache of the last
 * decrypted index, guarded by its mutex. FinishStaged moves downloaded files from the staging
 * folder into place, and WholeFiles tells which installed files still match the index. Both use a
 * list of already checked files, so that an unchanged file is not hashed again. Installation
 * passes through Step, which lets a test stop the process at a chosen point.
 */
#include "game/core/patch_index.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/des_util.h"
#include "game/core/jobject.h"
#include "game/core/jvalue.h"
#include "platform/atomic_file.h"
#include "platform/crypto.h"

namespace game {

namespace fs = std::filesystem;

// Hex digests may differ in letter case, so the comparison ignores it. The length test must come
// first because std::equal reads as many characters of b as a has. Two empty strings match, so
// callers rule out an empty index digest beforehand.
bool SameMd5(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

namespace {


std::atomic<uint64_t> filesHashed{0};

// An unreadable file gives an empty digest, which cannot match a non-empty one from the index.
std::string Md5Of(const std::string& file) {
  auto bytes = engine::Resources::ReadFile(file);
  return bytes ? InstalledPatches::Digest(*bytes) : std::string();
}

// One line per checked file: name, size, modification time (ns), digest.
struct CheckedFile {
  uintmax_t size = 0;
  // Raw ticks of the file clock as Stat reads them, used only for equality tests.
  int64_t mtime = 0;
  std::string md5;
};

std::map<std::string, CheckedFile> ReadChecked(const std::string& dir) {
  std::map<std::string, CheckedFile> checked;
  auto text = engine::Resources::ReadFile(dir + "/" + InstalledPatches::kCheckedFile);
  if (!text) return checked;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    CheckedFile c;
    // The name runs up to the tab and so may contain spaces. A line with a missing field is
    // skipped, including one written with an empty digest, and that file is then hashed again.
    if (std::getline(fields, name, '\t') && fields >> c.size >> c.mtime >> c.md5) checked[name] = c;
  }
  return checked;
}

// The outputs are meaningful only when this returns true. Errors come back through error codes, so
// a file that vanishes between the calls gives false instead of an exception.
bool Stat(const std::string& file, uintmax_t& size, int64_t& mtime) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  size = fs::file_size(file, ec);
  if (ec) return false;
  auto t = fs::last_write_time(file, ec);
  if (ec) return false;
  mtime = static_cast<int64_t>(t.time_since_epoch().count());
  return true;
}

// The result of the write is ignored: without the list, the files are merely hashed again.
void WriteChecked(const std::string& dir, const std::map<std::string, CheckedFile>& checked) {
  std::string text;
  for (const auto& [name, c] : checked)
    text += name + "\t" + std::to_string(c.size) + " " + std::to_string(c.mtime) + " " + c.md5 + "\n";
  std::error_code ec;
  if (fs::is_directory(dir, ec))
    InstalledPatches::WriteFileAtomically(dir + "/" + InstalledPatches::kCheckedFile, text, nullptr, false);
}

// The last index file decrypted: read again only when its size or time changed.
struct IndexCache {
  // Guards the fields below, which have to change together.
  std::mutex mutex;
  std::string file;
  uintmax_t size = 0;
  int64_t mtime = 0;
  // Failure is remembered too, so an unreadable index is not decrypted again until the file
  // changes.
  InstalledPatches::IndexState state = InstalledPatches::IndexState::Missing;
  PatchIndex index;
};

IndexCache& LastIndex() {
  // Never destroyed, so it remains usable by code that runs during static destruction.
  static IndexCache* cache = new IndexCache();
  return *cache;
}

}  // namespace

// AERO_UPDATE_FAULT=kill:N kills the game just before the N-th step of an installation (tests).
void InstalledPatches::Step(const std::string& what) {
  // Read from the environment once. "kill:3" gives 3, so the third call raises the signal; an
  // unset variable or other text gives 0, which turns this off.
  static int killAt = [] {
    const char* f = std::getenv("AERO_UPDATE_FAULT");
    return f && std::string(f).rfind("kill:", 0) == 0 ? std::atoi(f + 5) : 0;
  }();
  static int steps = 0;
  if (killAt > 0 && ++steps == killAt) {
    engine::Log::Info("UpdateManager: killed before " + what);
    // SIGKILL cannot be caught, so no destructor or handler tidies up and the disk stays as it was
    // at that step.
    std::raise(SIGKILL);
  }
}

float PatchIndex::TotalPatchSize() const {
  float total = 0;
  // An entry without a digest marks a file to remove, so it adds nothing to the size.
  for (const auto& [name, p] : Patches)
    if (!p.MD5.empty()) total += p.Size;
  return total;
}

// The node must be an object. Its missing keys come back as JNone nodes, whose Opt reads yield the
// defaults given here.
PatchIndex PatchIndex::FromJson(const JTokenPtr& p, int32_t defaultVersion) {
  PatchIndex index;
  index.Version = (*p)["Version"]->OptInt(defaultVersion);
  index.PatchVersion = (*p)["PatchVersion"]->OptInt(0);
  if (auto info = (*p)["Info"]->GetString()) index.PatchInfo = *info;
  // "URL" takes precedence over "PatchBaseURL", the key that ToJson writes.
  if (auto url = (*p)["URL"]->GetString()) index.PatchBaseURL = *url;
  else if (auto base = (*p)["PatchBaseURL"]->GetString()) index.PatchBaseURL = *base;
  if (JObjectPtr patches = (*p)["Patches"]->GetObject()) {
    for (const auto& [name, e] : *patches) {
      Patch patch;
      patch.Version = (*e)["Version"]->OptInt(0);
      patch.Size = (*e)["Size"]->OptFloat(0);
      // A missing digest becomes empty text, which turns the entry into a removal.
      patch.MD5 = (*e)["MD5"]->OptString();
      index.Patches[name] = patch;
    }
  }
  return index;
}

std::string PatchIndex::ToJson() const {
  auto o = std::make_shared<JObject>();
  o->Add("Version", std::make_shared<JInt>(Version));
  o->Add("PatchVersion", std::make_shared<JInt>(PatchVersion));
  o->Add("PatchBaseURL", std::make_shared<JString>(PatchBaseURL));
  auto patches = std::make_shared<JObject>();
  for (const auto& [name, p] : Patches) {
    auto e = std::make_shared<JObject>();
    e->Add("Version", std::make_shared<JInt>(p.Version));
    e->Add("Size", std::make_shared<JFloat>(p.Size));
    e->Add("MD5", std::make_shared<JString>(p.MD5));
    patches->Add(name, e);
  }
  o->Add("Patches", patches);
  return o->ToString();
}

std::string InstalledPatches::Digest(std::string_view bytes) {
  // Counted for each digest taken, whether of a file or of bytes in memory; the counter is atomic
  // so threads may hash at once.
  ++filesHashed;
  return platform::Md5Hex(bytes);
}

uint64_t InstalledPatches::FilesHashed() { return filesHashed; }

// The caller's index is changed only when the result is Read.
InstalledPatches::IndexState InstalledPatches::ReadIndex(const std::string& dir, PatchIndex& index) {
  // One name for the file however the folder is written ("Update" or "Update/").
  std::string file = (fs::path(dir) / kIndexFile).lexically_normal().string();
  uintmax_t size = 0;
  int64_t mtime = 0;
  // The size and time are taken before the content. If the file is replaced in between, the cache
  // holds the older stamp and the next call reads again.
  if (!Stat(file, size, mtime)) return IndexState::Missing;
  IndexCache& cache = LastIndex();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.file != file || cache.size != size || cache.mtime != mtime) {
    auto text = engine::Resources::ReadFile(file);
    // A failed read, a failed decryption and malformed JSON all end as a null document, reported
    // as Unreadable.
    std::optional<std::string> json = text ? DESUtil::DefaultDecrypt(*text) : std::nullopt;
    JTokenPtr doc = json ? JToken::OptParse(*json, nullptr) : nullptr;
    cache.file = file;
    cache.size = size;
    cache.mtime = mtime;
    cache.state = doc && doc->Type() == JType::Object ? IndexState::Read : IndexState::Unreadable;
    // The default of -1 tells an index without a version from one with version 0.
    cache.index = cache.state == IndexState::Read ? PatchIndex::FromJson(doc, -1) : PatchIndex();
  }
  if (cache.state == IndexState::Read) index = cache.index;
  return cache.state;
}

bool InstalledPatches::WriteIndex(const std::string& dir, const PatchIndex& index, std::string* error) {
  // Encryption comes before any file access, so a failure here leaves the existing index as it
  // was.
  auto text = DESUtil::DefaultEncrypt(index.ToJson());
  if (!text) {
    if (error) *error = "the DESKey resource is missing";
    return false;
  }
  std::string file = (fs::path(dir) / kIndexFile).lexically_normal().string();
  if (!WriteFileAtomically(file, *text, error)) return false;
  // What was written is what the next read finds, even where two writes share a time stamp.
  IndexCache& cache = LastIndex();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Cleared first: if Stat fails, no path matches the cache and the next ReadIndex goes to the
  // disk.
  cache.file.clear();
  if (Stat(file, cache.size, cache.mtime)) {
    cache.file = file;
    cache.state = IndexState::Read;
    cache.index = index;
  }
  return true;
}

bool InstalledPatches::WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                                           bool installStep) {
  // The callback puts the counted step inside the write itself; writes that are not part of an
  // installation leave the count alone.
  return platform::WriteFileAtomically(path, bytes, error, [&] {
    if (installStep) Step("renaming " + path);
  });
}

// Moves files in, records them, removes dropped ones and deletes the staging folder last. That
// folder marks unfinished work: if the process dies midway it is still there, and another call
// carries on with the files left in it. Returns false when there is no such folder.
bool InstalledPatches::FinishStaged(const std::string& dir, const PatchIndex& index,
                                    const std::set<std::string>& verified) {
  fs::path staging = fs::path(dir) / kStagingDir;
  std::error_code ec;
  if (!fs::is_directory(staging, ec)) return false;
  std::map<std::string, CheckedFile> checked = ReadChecked(dir);
  bool moved = false;
  for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto entry = index.Patches.find(name);
    std::error_code e;
    // The cheap tests run first, and a name in verified skips the hashing. Files unknown to the
    // index, or with another digest, stay behind and go with the staging folder.
    if (entry != index.Patches.end() && !entry->second.MD5.empty() && it->is_regular_file(e) &&
        (verified.count(name) || SameMd5(Md5Of(it->path().string()), entry->second.MD5))) {
      Step("moving " + name);
      std::string target = (fs::path(dir) / name).string();
      // The rename replaces an older installed file of the same name.
      fs::rename(it->path(), target, e);
      CheckedFile c;
      if (e) {
        engine::Log::Error("Patches: cannot install " + name + ": " + e.message());
      } else if (Stat(target, c.size, c.mtime)) {
        // Its digest is the index's, checked above or as it was downloaded.
        c.md5 = entry->second.MD5;
        checked[name] = c;
        moved = true;
      }
    }
  }
  // Written once after the loop; a moved file without a matching line would just be hashed by
  // WholeFiles.
  if (moved) WriteChecked(dir, checked);
  for (const auto& [name, p] : index.Patches) {
    std::error_code e;
    // An empty digest in the index means the file is no longer wanted.
    if (p.MD5.empty() && fs::exists(fs::path(dir) / name, e)) {
      Step("removing " + name);
      fs::remove(fs::path(dir) / name, e);
    }
  }
  Step("removing the staging folder");
  fs::remove_all(staging, ec);
  return true;
}

// Returns the names whose installed content has the digest given in the index.
std::set<std::string> InstalledPatches::WholeFiles(const std::string& dir, const PatchIndex& index) {
  std::set<std::string> whole;
  std::map<std::string, CheckedFile> checked = ReadChecked(dir), now;
  bool changed = false;
  for (const auto& [name, p] : index.Patches) {
    if (p.MD5.empty()) continue;
    std::string file = dir + "/" + name;
    CheckedFile c;
    // A file that is not there is left out without an error message.
    if (!Stat(file, c.size, c.mtime)) continue;
    auto it = checked.find(name);
    // With 500 bytes and time 7 on record, a file still at 500 and 7 keeps its recorded digest
    // unread, while one at 500 and 9 is hashed.
    if (it != checked.end() && it->second.size == c.size && it->second.mtime == c.mtime) {
      c.md5 = it->second.md5;
    } else {
      c.md5 = Md5Of(file);
      changed = true;
    }
    // Damaged files are recorded with their actual digest, so later calls report them again
    // without rehashing.
    now[name] = c;
    if (SameMd5(c.md5, p.MD5)) {
      whole.insert(name);
    } else {
      engine::Log::Error("Patches: the installed file " + name +
                         " is damaged; the packaged one serves until the next update check");
    }
  }
  // If nothing was hashed, the names in now all come from checked, so equal sizes mean equal
  // lists. A smaller count means a line has to be dropped.
  if (changed || now.size() != checked.size()) WriteChecked(dir, now);
  return whole;
}

}  // namespace game

/*
 * Brings the installed patch set to what the update service reports, one asynchronous step at a
 * time. CheckUpdate rereads the local index and posts its version; OnCheckReply turns the answer
 * into new_ or main_ and tells the listener, which may then start GotoPatchUpdate. That builds a
 * work list, ProcessNext stages its files one after another, and FinishWork rewrites the index,
 * moves the files in and checks again. Callbacks carry the generation_ they were started under and
 * do nothing once it has moved on. local_ changes only after a reread of the index or a successful
 * index write.
 */
#include "game/client/update_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <utility>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/des_util.h"
#include "game/core/http_manager.h"
#include "game/core/res_manager.h"
#include "game/core/u_resources.h"
#include "game/core/jobject.h"
#include "game/core/jvalue.h"
#include "platform/crypto.h"
#include "platform/url_encode.h"

namespace game {

namespace fs = std::filesystem;

namespace {


// "{0}" -> the file name (percent-encoded where it is not a plain URL character), "{1}" -> the version.
std::string FormatUrl(const std::string& format, const std::string& name, int32_t patchVersion) {
  // The scan is a single pass, so text that was inserted is not searched again: "{0}?v={1}" with
  // "a.pak" and 7 gives "a.pak?v=7". Near the end, compare() clamps its length, so a trailing "{"
  // is copied as it is.
  std::string encoded = platform::UrlEncode(name, "!");
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += encoded;
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += std::to_string(patchVersion);
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

UpdateManager* UpdateManager::Ins() {
  // An instance that is being destroyed does not count, so a call during teardown makes a new
  // manager. ins_ itself is set by Awake, not here.
  if (ins_ && ins_->IsAlive() && !ins_->IsDestroying()) return ins_;
  engine::GameObject* go = engine::GameObject::Create("UpdateManager(AUTO)");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<UpdateManager>();
}

void UpdateManager::Awake() { ins_ = this; }

void UpdateManager::OnDestroy() {
  // A replacement may already have registered itself, and its pointer must stay. The generation
  // step turns the callbacks still under way into no-ops.
  if (ins_ == this) ins_ = nullptr;
  ++generation_;
}

std::string UpdateManager::DownloadDirectory() {
  std::string dir = UResources::PatchDirectory();
  // An empty directory stays empty instead of becoming "/", because callers test for empty before
  // they create or delete anything below it.
  return dir.empty() ? dir : dir + "/";
}

bool UpdateManager::IsPlainFileName(const std::string& name) {
  // Refusing a leading dot covers ".", ".." and hidden names; separators and drive colons fail the
  // character test below. The unsigned char matters, since isalnum is undefined for negative
  // values.
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '!' || c == '-')) return false;
  return true;
}

std::optional<std::string> UpdateManager::EncryptIndex(const std::string& json) {
  return DESUtil::DefaultEncrypt(json);
}

std::optional<std::string> UpdateManager::DecryptIndex(const std::string& text) {
  return DESUtil::DefaultDecrypt(text);
}

void UpdateManager::DeleteDownloads() {
  std::string dir = DownloadDirectory();
  if (dir.empty()) return;
  std::error_code ec;
  // Empties the folder but keeps the folder itself. An entry that cannot be removed does not end
  // the loop, because a successful increment clears ec before the condition reads it.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) fs::remove_all(it->path(), ec);
  ResManager::RefreshFiles();
}

void UpdateManager::DropStaging() {
  std::string dir = DownloadDirectory();
  if (dir.empty()) return;
  std::error_code ec;
  fs::remove_all(dir + InstalledPatches::kStagingDir, ec);
}

bool UpdateManager::Init(int32_t versionCode) {
  VersionCode = versionCode;
  // local_ starts out as a default index and is filled only when ReadInstalled accepts what is on
  // the disk. hasLocal_ is therefore true even when nothing is installed.
  local_ = PatchIndex();
  hasLocal_ = true;
  return ReadInstalled(versionCode, local_);
}

bool UpdateManager::DropPatchesOfAnotherPackage(int32_t versionCode) {
  // Only the effects on the disk and the return value matter here; the index that was read is
  // thrown away.
  PatchIndex unused;
  return ReadInstalled(versionCode, unused);
}

// Returns true only when the downloads were removed. False covers no directory, no index and an
// accepted index alike, and `local` is written in the last case only.
bool UpdateManager::ReadInstalled(int32_t versionCode, PatchIndex& local) {
  std::string dir = DownloadDirectory();
  if (dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(dir, ec);
  PatchIndex index;
  switch (InstalledPatches::ReadIndex(dir, index)) {
    case InstalledPatches::IndexState::Missing:
      // Nothing was ever switched to: whatever was staged goes.
      DropStaging();
      return false;
    case InstalledPatches::IndexState::Unreadable:
      // What is installed cannot be known any more: start clean rather than trust unknown files.
      engine::Log::Error("UpdateManager: the patch index cannot be read; the downloaded patches are removed");
      DeleteDownloads();
      return true;
    case InstalledPatches::IndexState::Read: break;
  }
  // An index with version -1 is taken as belonging to the running package, so the comparison below
  // does not delete its patches.
  if (index.Version == -1) index.Version = versionCode;
  for (auto it = index.Patches.begin(); it != index.Patches.end();) {
    if (IsPlainFileName(it->first)) {
      ++it;
    } else {
      engine::Log::Error("UpdateManager: the patch index names \"" + it->first + "\", which is not a file name; dropped");
      // The bad entry leaves the copy in memory only. This has to happen before FinishStaged,
      // which works from this index.
      it = index.Patches.erase(it);
    }
  }
  if (index.Version != versionCode) {
    // The package changed since these patches were installed: they belong to the old one.
    engine::Log::Info("UpdateManager: package version " + std::to_string(versionCode) + " replaces " +
                      std::to_string(index.Version) + "; the downloaded patches are removed");
    DeleteDownloads();
    return true;
  }
  // Each entry must be no newer than the set it belongs to: patch version 5 with a file of version
  // 7 does not fit, and neither does a negative patch version.
  bool fits = index.PatchVersion >= 0;
  for (const auto& [name, p] : index.Patches) fits = fits && p.Version <= index.PatchVersion;
  if (!fits) {
    engine::Log::Error("UpdateManager: the patch index's patch version " + std::to_string(index.PatchVersion) +
                       " does not fit its files; the downloaded patches are removed");
    DeleteDownloads();
    return true;
  }
  // Comes after the version tests, so files staged for another package or under an index that does
  // not fit are deleted rather than moved in.
  if (InstalledPatches::FinishStaged(dir, index)) {
    engine::Log::Info("UpdateManager: an installation that was cut off is ended");
    ResManager::RefreshFiles();
  }
  local = std::move(index);
  return false;
}

void UpdateManager::CheckUpdate(const std::string& url, JObjectPtr customData, UpdateListener* listener) {
  // The arguments are stored before the busy test in CheckUpdate(), so a call during a running
  // check replaces the listener that will hear that check's outcome.
  CheckUpdateUrl = url;
  CustomData = customData ? customData : std::make_shared<JObject>();
  Listener = listener;
  CheckUpdate();
}

void UpdateManager::CheckUpdate() {
  if (checking_ || downloading_) {
    engine::Log::Info("UpdateManager: an update check or download is running; no second check");
    return;
  }
  // An index that cannot be written would have every check download the same set again.
  if (indexUnwritable_) return;
  // The index is read again for every check, so the request carries the patch version that is on
  // the disk now.
  Init(VersionCode);
  auto p = std::make_shared<JObject>();
  p->Add("version", std::make_shared<JInt>(VersionCode));
  p->Add("patchVersion", std::make_shared<JInt>(PatchVersionCode()));
  if (CustomData)
    for (const auto& [k, v] : *CustomData) p->Add(k, v);
  checking_ = true;
  uint64_t gen = ++generation_;
  engine::Ref<UpdateManager> self(this);
  HttpManager::Ins()->Post(CheckUpdateUrl, {{"P", p->ToString()}}, kCheckTimeout,
                           [self, gen](std::optional<std::string> error, HttpResponse& r) {
                             if (!self || self->generation_ != gen) return;
                             // Cleared before the reply is handled, because OnCheckReply may call
                             // CheckUpdate() itself and would be turned away while the flag is
                             // set.
                             self->checking_ = false;
                             self->OnCheckReply(error, r.body);
                           });
}

void UpdateManager::OnCheckReply(const std::optional<std::string>& error, const std::string& body) {
  UpdateListener* l = Listener;
  // Without a listener the reply is not even parsed, so new_, main_ and updateType_ keep their
  // earlier values.
  if (!l) return;
  JTokenPtr doc = JToken::OptParse(body, nullptr);
  JObjectPtr reply = doc && doc->Type() == JType::Object ? doc->GetObject() : nullptr;
  if (error) {
    // The service's own words when it sent any.
    std::string e = reply ? (*reply)["E"]->OptString() : "";
    l->OnError(e.empty() ? *error : *error + ": " + e);
    return;
  }
  if (!reply) return l->OnError("the update service's reply is not a JSON object");
  // Only a JSON string under "E" is an error; with any other type there the reply is read on.
  if (auto e = (*reply)["E"]->GetString(); e && (*reply)["E"]->Type() == JType::String) return l->OnError(*e);
  JTokenPtr p = (*reply)["P"];
  if (p->Type() != JType::Object) return l->OnError("the update service's reply has no \"P\" object");
  // A missing "Type" reads as 0, which is NoUpdate.
  int32_t type = (*p)["Type"]->OptInt(0);
  switch (type) {
    case static_cast<int32_t>(UpdateType::Patch):
      updateType_ = UpdateType::Patch;
      // new_ and the flags are set before the listener is called, so it can start GotoPatchUpdate
      // from inside its callback.
      new_ = PatchIndex::FromJson(p, VersionCode);
      hasNew_ = true;
      l->OnFindPatchUpdate(new_.PatchInfo, new_.TotalPatchSize());
      break;
    case static_cast<int32_t>(UpdateType::MainPak): {
      updateType_ = UpdateType::MainPak;
      main_ = MainPakIndex();
      main_.Version = (*p)["Version"]->OptInt(VersionCode);
      if (auto info = (*p)["Info"]->GetString()) main_.Info = *info;
      if (auto url = (*p)["URL"]->GetString()) main_.URL = *url;
      hasMain_ = true;
      l->OnFindMainUpdate(main_.Info);
      break;
    }
    case static_cast<int32_t>(UpdateType::NoUpdate): {
      updateType_ = UpdateType::NoUpdate;
      new_ = PatchIndex::FromJson(p, VersionCode);
      hasNew_ = true;
      // With patch version 12 installed and 9 in the reply, the downloads go and the check runs
      // again. The comparison needs a real number in the reply, since an absent one says nothing
      // about the installed set. droppedMisfit_ keeps this from looping.
      if ((*p)["PatchVersion"]->Type() == JType::Number && new_.PatchVersion < local_.PatchVersion && !droppedMisfit_) {
        // No patch version of this package that the service knows: the index is damaged or of
        // nowhere, and would keep every later patch away. Start clean and ask again (once).
        engine::Log::Error("UpdateManager: the installed patch version " + std::to_string(local_.PatchVersion) +
                           " is above the service's " + std::to_string(new_.PatchVersion) +
                           "; the downloaded patches are removed");
        droppedMisfit_ = true;
        DeleteDownloads();
        return CheckUpdate();
      }
      l->OnVerifyStart();
      std::vector<std::string> damaged = DamagedEntries();
      if (damaged.empty()) {
        l->OnVerifySuccess();
        l->OnPassUpdate();
      } else {
        // The repair reuses the download path: new_ keeps the service's base URL and patch version
        // but lists only the damaged files, with their local entries. The size shown is then that
        // of the repair alone.
        new_.Patches.clear();
        for (const auto& name : damaged) new_.Patches[name] = local_.Patches[name];
        engine::Log::Info("UpdateManager: " + std::to_string(damaged.size()) + " installed patch files are damaged");
        l->OnFindPatchUpdate(new_.PatchInfo, new_.TotalPatchSize());
        l->OnVerifyFail();
      }
      break;
    }
    default: break;
  }
}

std::vector<std::string> UpdateManager::DamagedEntries() const {
  std::vector<std::string> damaged;
  std::string dir = DownloadDirectory();
  if (dir.empty()) return damaged;
  // The same check the loaders use: a file is hashed again only when its size or time changed.
  std::set<std::string> whole = InstalledPatches::WholeFiles(dir, local_);
  for (const auto& [name, p] : local_.Patches) {
    std::error_code ec;
    // An entry without an MD5 stands for a deleted file, so it is damaged when the file exists.
    // Any other entry is damaged when it is not among the whole files.
    if (p.MD5.empty() ? fs::exists(dir + name, ec) : !whole.count(name)) damaged.push_back(name);
  }
  return damaged;
}

void UpdateManager::GoToMainUpdate() {
  if (!hasMain_) return;
  engine::Device::OpenURL(main_.URL);
}

void UpdateManager::GotoPatchUpdate() {
  if (!hasNew_ || !hasLocal_) return;
  if (downloading_) return;
  work_.clear();
  for (const auto& [name, p] : new_.Patches) {
    // Under NoUpdate the list holds damaged files whose versions equal the local ones, so a
    // version comparison would skip them all; each is taken.
    bool take = updateType_ == UpdateType::NoUpdate;
    if (!take) {
      auto it = local_.Patches.find(name);
      // A file at local version 3 is fetched when the service has 5 and skipped when it has 3.
      // Deletions are taken every time.
      take = it == local_.Patches.end() || p.MD5.empty() || it->second.Version < p.Version;
    }
    if (take) work_.push_back({name, p});
  }
  workPos_ = 0;
  workBytes_ = doneBytes_ = currentBytes_ = 0;
  // Deletions transfer nothing and stay out of the total, so doneBytes_ can reach workBytes_.
  for (const auto& w : work_)
    if (!w.patch.MD5.empty()) workBytes_ += w.patch.Size;
  downloading_ = true;
  ++generation_;
  // An empty work list is valid: ProcessNext goes straight to FinishWork, which still records the
  // new patch version.
  ProcessNext();
}

void UpdateManager::Fail(const std::string& error) {
  // Makes the callbacks of the abandoned list stale before work_ is cleared, as they index into
  // it. The listener is told last, when downloading_ is false and a retry can start. The installed
  // files and local_ are untouched.
  ++generation_;
  downloading_ = false;
  work_.clear();
  verified_.clear();
  DropStaging();
  if (Listener) Listener->OnPatchDownloadFail(error);
}

void UpdateManager::FailIndex() {
  // The index write logged its reason; no further check runs in this session.
  indexUnwritable_ = true;
  Fail("the patch index cannot be written");
}

// The whole set is downloaded into the staging folder first; nothing installed changes until every
// file of it is there and checked (FinishWork).
void UpdateManager::ProcessNext() {
  std::string staging = DownloadDirectory() + InstalledPatches::kStagingDir;
  // Only the start of a list clears the staging folder; later entries come back here from the
  // download callback with files already staged.
  if (workPos_ == 0) {
    verified_.clear();
    DropStaging();
    std::error_code ec;
    fs::create_directories(staging, ec);
  }
  // Deletions pass through the loop directly, while a download leaves the function and its
  // callback calls it again. So one file is fetched at a time, in list order.
  while (workPos_ < work_.size()) {
    const WorkItem& w = work_[workPos_];
    int32_t current = static_cast<int32_t>(workPos_) + 1, total = static_cast<int32_t>(work_.size());
    if (!IsPlainFileName(w.name)) {
      engine::Log::Error("UpdateManager: refusing the patch file name \"" + w.name + "\"");
      return Fail("not a plain file name: " + w.name);
    }
    std::string file = staging + "/" + w.name;
    if (!w.patch.MD5.empty()) {
      // The callbacks outlive this call and the reference w, so they capture copies of what they
      // need.
      uint64_t gen = generation_;
      engine::Ref<UpdateManager> self(this);
      std::string name = w.name;
      std::string url = FormatUrl(new_.PatchBaseURL, w.name, new_.PatchVersion);
      HttpManager::Ins()->GetUnlessIdle(
          url, kStallTimeout,
          [self, gen, name, file, current, total](std::optional<std::string> error, HttpResponse& r) {
            if (!self || self->generation_ != gen) return;
            UpdateManager& m = *self;
            // The generation test above guarantees that work_ is still the same list and workPos_
            // still points at this file.
            const Patch& patch = m.work_[m.workPos_].patch;
            if (error) return m.Fail(name + ": " + *error);
            if (!SameMd5(InstalledPatches::Digest(r.body), patch.MD5))
              return m.Fail(name + ": the downloaded file does not match its MD5");
            InstalledPatches::Step("staging " + name);
            // On the disk before the switch: the index never lists a staged file that a power cut
            // could still take away.
            std::string why;
            if (!InstalledPatches::WriteFileAtomically(file, r.body, &why, false)) return m.Fail(name + ": " + why);
            m.verified_.insert(name);
            m.doneBytes_ += patch.Size;
            m.currentBytes_ = 0;
            ++m.workPos_;
            // Must come last: it may end the list and clear work_, which `patch` refers into.
            m.ProcessNext();
          },
          [self, gen, name, current, total](float progress) {
            // The generation stays the same from file to file, so the position is compared too. A
            // late report from file 1, arriving when workPos_ is already 1, fails the test because
            // 1 + 1 is not 1.
            if (!self || self->generation_ != gen || self->workPos_ >= self->work_.size() ||
                self->workPos_ + 1 != static_cast<size_t>(current))
              return;
            self->currentBytes_ = progress * self->work_[self->workPos_].patch.Size;
            if (self->Listener) self->Listener->OnPatchDownloadProgress(name, progress, current, total);
          });
      return;  // goes on when the download answers
    }
    // A deletion happens with the switch.
    if (Listener) Listener->OnPatchDownloadProgress(w.name, 1.0f, current, total);
    ++workPos_;
  }
  FinishWork();
}

// The switch: the new index is written in one atomic step, then the staged files are moved in and
// the deleted ones removed, which a start also does when the game stopped in between.
void UpdateManager::FinishWork() {
  ++generation_;
  // Has to be false before the CheckUpdate at the end, which refuses to run during a download.
  downloading_ = false;
  // Works on a copy, so local_ still describes the installed files if the write fails. Deletions
  // are entered too, which lets DamagedEntries notice a file that is still there.
  PatchIndex next = local_;
  for (const auto& w : work_) next.Patches[w.name] = w.patch;
  work_.clear();
  next.Version = VersionCode;
  next.PatchVersion = new_.PatchVersion;
  std::string dir = DownloadDirectory();
  // This text is reported when the directory is empty, since WriteIndex is then not called to set
  // its own.
  std::string error = "no data directory";
  if (dir.empty() || !InstalledPatches::WriteIndex(dir, next, &error)) {
    engine::Log::Error("UpdateManager: cannot write the patch index: " + error);
    return FailIndex();
  }
  local_ = std::move(next);
  // Hands over the names checked during this download and leaves verified_ empty for the next
  // list.
  InstalledPatches::FinishStaged(dir, local_, std::exchange(verified_, {}));
  ResManager::RefreshFiles();
  if (Listener) Listener->OnPatchDownloadFinish();
  // Rereads the index just written and reports the new patch version, so a NoUpdate answer leads
  // to a verification of the files now in place.
  CheckUpdate();
}

}  // namespace game

// Hot updates: the update check against the update service, patch download and repair, and the
// encrypted index of what is installed in <data dir>/Update/.
//
//   UpdateManager::Ins()->Init(versionCode);
//   UpdateManager::Ins()->CheckUpdate(url, customData, listener);   // the outcome reaches the listener
//
// Every downloaded file is checked against its MD5; a set is installed whole or not at all (staged,
// then switched by rewriting the index: patch_index.h). A file name from the service that is not a
// plain name (a path separator, "..", a drive, an absolute or hidden name) is refused and nothing is
// written. An index that does not fit the package (a patch version below one of its own entries, or
// above what the service has for the package) is dropped like an unreadable one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/core/jtoken.h"
#include "game/core/patch_index.h"

namespace game {

enum class UpdateType : int32_t { NoUpdate = 0, MainPak = 1, Patch = 2 };

struct MainPakIndex {
  int32_t Version = 10000;
  std::string URL = "https://update.invalid/package";
  std::string Info = "默认整包更新公告";
};

// Receives the outcome of a check, in this order of operations.
class UpdateListener {
 public:
  virtual ~UpdateListener() = default;
  virtual void OnPassUpdate() = 0;
  virtual void OnFindMainUpdate(const std::string& info) = 0;
  virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
  virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int32_t currentPatch,
                                       int32_t totalPatch) = 0;
  virtual void OnPatchDownloadFail(const std::string& error) = 0;
  virtual void OnPatchDownloadFinish() = 0;
  virtual void OnVerifyStart() = 0;
  virtual void OnVerifyFail() = 0;
  virtual void OnVerifySuccess() = 0;
  virtual void OnError(const std::string& error) = 0;
};

class UpdateManager : public engine::Component {
 public:
  static constexpr const char* kIndexFile = InstalledPatches::kIndexFile;
  // The check waits this long for an answer; a download may take as long as it needs but fails
  // once nothing has arrived for kStallTimeout (the next check tries again).
  static constexpr float kCheckTimeout = 20.f;
  static constexpr float kStallTimeout = 30.f;

  // The manager, made on first use on a persistent object "UpdateManager(AUTO)".
  static UpdateManager* Ins();
  static UpdateManager* Current() { return ins_; }

  int32_t VersionCode = 0;
  std::string CheckUpdateUrl;
  JObjectPtr CustomData;
  UpdateListener* Listener = nullptr;

  // Reads the local index for the package `versionCode` (the packaged configuration's); true when the
  // downloads were removed (an unreadable index or one of another package).
  bool Init(int32_t versionCode);
  // The same check at start-up, before anything loads a resource: patches installed for another
  // package (or under an unreadable index) are removed, an installation that was cut off is ended
  // as the index says. True when the patches were removed.
  static bool DropPatchesOfAnotherPackage(int32_t versionCode);
  void CheckUpdate(const std::string& url, JObjectPtr customData, UpdateListener* listener);
  void CheckUpdate();  // again, with the stored arguments
  // Forgets `listener` if it is the one that hears the outcome (a listener that goes away calls it).
  void ClearListener(const UpdateListener* listener) {
    if (Listener == listener) Listener = nullptr;
  }
  void GoToMainUpdate();
  void GotoPatchUpdate();
  // The installed patch version; -1 without a local index.
  int32_t PatchVersionCode() const { return hasLocal_ ? local_.PatchVersion : -1; }

  // State, for the progress display and tests.
  UpdateType updateType() const { return updateType_; }
  const PatchIndex* localIndex() const { return hasLocal_ ? &local_ : nullptr; }
  const PatchIndex* newIndex() const { return hasNew_ ? &new_ : nullptr; }
  const MainPakIndex* mainPakIndex() const { return hasMain_ ? &main_ : nullptr; }
  bool checking() const { return checking_; }
  bool downloading() const { return downloading_; }
  // Bytes of the current work list: finished entries plus the running download's share.
  double downloadedBytes() const { return doneBytes_ + currentBytes_; }
  double totalBytes() const { return workBytes_; }

  // The download directory (<data dir>/Update/), the index file's text codec (Base64 of DES under
  // the "DESKey" resource), and the check that a service's file name is a plain name.
  static std::string DownloadDirectory();
  static std::optional<std::string> EncryptIndex(const std::string& json);
  static std::optional<std::string> DecryptIndex(const std::string& text);
  static bool IsPlainFileName(const std::string& name);

  std::string TypeName() const override { return "UpdateManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct WorkItem {
    std::string name;
    Patch patch;
  };
  void OnCheckReply(const std::optional<std::string>& error, const std::string& body);
  void ProcessNext();
  void FinishWork();
  static bool ReadInstalled(int32_t versionCode, PatchIndex& local);
  static void DeleteDownloads();
  static void DropStaging();
  std::vector<std::string> DamagedEntries() const;
  void Fail(const std::string& error);
  void FailIndex();

  static inline UpdateManager* ins_ = nullptr;
  UpdateType updateType_ = UpdateType::NoUpdate;
  PatchIndex local_, new_;
  MainPakIndex main_;
  bool hasLocal_ = false, hasNew_ = false, hasMain_ = false;
  bool checking_ = false, downloading_ = false;
  std::vector<WorkItem> work_;
  std::set<std::string> verified_;  // staged files of this work list, checked as they arrived
  size_t workPos_ = 0;
  double workBytes_ = 0, doneBytes_ = 0, currentBytes_ = 0;
  bool indexUnwritable_ = false;  // set by a failed index write: no more checks in this session
  bool droppedMisfit_ = false;     // an index above the service's patch version was dropped once
  uint64_t generation_ = 0;  // replies of an older check or work list are dropped
};

}  // namespace game

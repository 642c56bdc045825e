// The installed patch set in <data dir>/Update/: its encrypted index, the set being installed, and
// the check of the installed files that decides which of them the loaders may use.
//
//   Update/.patchIndex      what is installed (Base64 of DES under the "DESKey" resource); rewriting it
//                           is the one step that switches from one set to the next
//   Update/<name>           the installed files
//   Update/.staging/<name>  the files of a set being installed, each checked against its MD5
//   Update/.checked         sizes, times and digests of the files already checked (a start stays fast)
//
// An installation downloads the whole set into .staging/, rewrites the index, then moves the staged
// files in and removes the deleted ones. A start that finds .staging/ ends the installation the way
// the index says: a staged file that the index lists with its digest is moved in, every other staged
// file is dropped. So a set is either wholly there or not at all, whenever the game stops.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "game/core/jtoken.h"

namespace game {

// Whether two MD5 digests written in hexadecimal are the same, whatever the case of their letters.
bool SameMd5(std::string_view a, std::string_view b);

struct Patch {
  int32_t Version = 0;
  float Size = 0;
  std::string MD5;  // hex digest; empty: the file is to be deleted
};

struct PatchIndex {
  int32_t Version = -1;
  int32_t PatchVersion = 0;
  std::string PatchBaseURL = "https://update.invalid/{1}/{0}";
  std::string PatchInfo = "默认补丁包更新公告";
  std::map<std::string, Patch> Patches;
  // Sum of Size over the patches whose MD5 is not empty.
  float TotalPatchSize() const;

  // An index file's object, or a check reply's "P" ("URL" or "PatchBaseURL"; "Info").
  static PatchIndex FromJson(const JTokenPtr& p, int32_t defaultVersion);
  std::string ToJson() const;
};

class InstalledPatches {
 public:
  static constexpr const char* kIndexFile = ".patchIndex";
  static constexpr const char* kStagingDir = ".staging";
  static constexpr const char* kCheckedFile = ".checked";

  enum class IndexState { Missing, Unreadable, Read };
  // Reads `dir`/.patchIndex. The file is decrypted once while its size and modification time stay
  // the same (the start-up, the loaders and the update manager all ask for it).
  static IndexState ReadIndex(const std::string& dir, PatchIndex& index);
  static bool WriteIndex(const std::string& dir, const PatchIndex& index, std::string* error);

  // Ends an installation, as the index says (see above); true when there was one. A staged file
  // is hashed before it moves in unless it is in `verified` (checked as it was downloaded in this
  // run); every file moved in is recorded as checked, so it is not hashed again.
  static bool FinishStaged(const std::string& dir, const PatchIndex& index,
                           const std::set<std::string>& verified = {});

  // The files the index lists (not its deletions) that are present and whole: their size and MD5
  // match the index. A file is hashed once for each size and modification time; a damaged one is
  // logged and left out, so the packaged file serves until the next check repairs it.
  static std::set<std::string> WholeFiles(const std::string& dir, const PatchIndex& index);

  // The MD5 of an installed or downloaded file's bytes; every hash of a patch file goes through here
  // and is counted (FilesHashed).
  static std::string Digest(std::string_view bytes);
  static uint64_t FilesHashed();

  // Replaced whole (platform/atomic_file.h); the rename is an installation step unless
  // `installStep` is false.
  static bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                                  bool installStep = true);
  // Marks the next step of an installation; AERO_UPDATE_FAULT=kill:N kills the process just before
  // the N-th (the tests of an installation cut off at every step).
  static void Step(const std::string& what);
};

}  // namespace game

// Resource bundles: the file format of a patched resource. A bundle carries the files of one resource
// path (a text table, a catalogue, an atlas's PNG and JSON index, a sound), each under its file name.
//
//   offset  size  field
//   0       8     magic "AEROBND1"
//   8       4     entry count (little-endian, at most kMaxEntries)
//   then per entry:
//           2     name length n (little-endian, 1..255)
//           n     name: UTF-8, no '/', '\\' or NUL, not "." or "..", unique within the bundle
//           4     data length m (little-endian)
//           m     the file's bytes
//
// Nothing may follow the last entry. Reading checks every length against the bytes present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Bundle {
  static constexpr char kMagic[9] = "AEROBND1";
  static constexpr uint32_t kMaxEntries = 4096;

  std::vector<std::pair<std::string, std::string>> entries;  // name, bytes

  const std::string* Find(std::string_view name) const;
  // Adds an entry; false (nothing added) for a bad or repeated name or a full bundle.
  bool Add(std::string name, std::string bytes);
  std::string Write() const;

  // True when the bytes begin with the magic (the file is meant to be a bundle).
  static bool LooksLikeBundle(std::string_view bytes);
  // The bundle, or nothing with `error` set when the bytes are not a well-formed bundle.
  static std::optional<Bundle> Read(std::string_view bytes, std::string* error = nullptr);
  static bool IsValidEntryName(std::string_view name);
};

}  // namespace platform

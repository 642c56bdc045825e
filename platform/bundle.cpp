/*
 * Writes and reads a container of named byte strings behind an 8-byte magic. Write and Read walk
 * the same layout with PutLe and GetLe, and Read builds its result through Add, so loaded entries
 * obey the same name, uniqueness and size rules as added ones. Read needs the whole input at once
 * and returns either a complete bundle or none.
 */
#include "platform/bundle.h"

#include <cstring>

namespace platform {

namespace {

void PutLe(std::string& out, uint64_t v, int bytes) {
  // Lowest byte first: 258 in two bytes is 02 01.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool GetLe(std::string_view in, size_t& pos, int bytes, uint64_t* v) {
  // Subtracting avoids overflow in the test but needs pos <= in.size(), which Read keeps by
  // checking each length before it moves pos.
  if (in.size() - pos < static_cast<size_t>(bytes)) return false;
  uint64_t r = 0;
  for (int i = 0; i < bytes; ++i) r |= static_cast<uint64_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  pos += bytes;
  *v = r;
  return true;
}

}  // namespace

bool Bundle::IsValidEntryName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // The length 3 is given because the NUL would otherwise end the literal.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

const std::string* Bundle::Find(std::string_view name) const {
  for (const auto& [n, b] : entries)
    if (n == name) return &b;
  return nullptr;
}

bool Bundle::Add(std::string name, std::string bytes) {
  // The size limit is the largest value the four-byte length field can hold.
  if (!IsValidEntryName(name) || Find(name) || entries.size() >= kMaxEntries || bytes.size() > 0xffffffffu)
    return false;
  entries.emplace_back(std::move(name), std::move(bytes));
  return true;
}

std::string Bundle::Write() const {
  std::string out(kMagic, 8);
  PutLe(out, entries.size(), 4);
  for (const auto& [n, b] : entries) {
    PutLe(out, n.size(), 2);
    out += n;
    PutLe(out, b.size(), 4);
    out += b;
  }
  return out;
}

bool Bundle::LooksLikeBundle(std::string_view bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kMagic, 8) == 0;
}

std::optional<Bundle> Bundle::Read(std::string_view bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Bundle> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!LooksLikeBundle(bytes)) return fail("not a bundle (bad magic)");
  size_t pos = 8;
  uint64_t count = 0;
  if (!GetLe(bytes, pos, 4, &count)) return fail("truncated header");
  if (count > kMaxEntries) return fail("too many entries");
  Bundle b;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t nameLen = 0, dataLen = 0;
    if (!GetLe(bytes, pos, 2, &nameLen) || bytes.size() - pos < nameLen) return fail("truncated entry name");
    std::string name(bytes.substr(pos, nameLen));
    pos += nameLen;
    if (!GetLe(bytes, pos, 4, &dataLen) || bytes.size() - pos < dataLen) return fail("truncated entry data");
    if (!b.Add(std::move(name), std::string(bytes.substr(pos, dataLen)))) return fail("bad or repeated entry name");
    pos += dataLen;
  }
  if (pos != bytes.size()) return fail("bytes after the last entry");
  return b;
}

}  // namespace platform

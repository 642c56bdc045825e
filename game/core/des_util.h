// The configuration cipher: Base64 of DES-CBC with PKCS#7 padding under the key and IV of the
// "DESKey" resource ({"key": "8 chars", "iv": "8 chars"}), a build setting written into the build's
// assets (tools/key_assets). The client configuration "Config.json" and the local patch index use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class DESUtil {
 public:
  // The plain text, or nothing with the reason in `error` ("not Base64", "does not decrypt", "not
  // UTF-8", or a missing or bad key resource).
  static std::optional<std::string> DefaultDecrypt(std::string_view text, std::string* error = nullptr);
  static std::optional<std::string> DefaultEncrypt(std::string_view plain, std::string* error = nullptr);
  // Under an explicit key and IV (the build tool, which has no resources).
  static std::optional<std::string> Decrypt(std::string_view text, std::string_view key, std::string_view iv,
                                            std::string* error = nullptr);
  static std::optional<std::string> Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
};

}  // namespace game

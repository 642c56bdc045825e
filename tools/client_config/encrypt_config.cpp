// encrypt_config: writes the packaged client configuration. Reads the plain JSON source, checks that
// it is one JSON object, and writes Base64 of DES-CBC/PKCS#7 under the key and IV of the DESKey
// resource the build wrote.
//
//   encrypt_config assets/ClientConfig/Config.json build/assets/Resources/DESKey.json
//                  build/assets/StreamingAssets/Config.json
#include <cstdio>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "platform/crypto.h"
#include "platform/json/json_exception.h"
#include "platform/json/json_tree.h"
#include "platform/read_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: encrypt_config PLAIN_JSON DESKEY_JSON OUT\n");
    return 2;
  }
  std::optional<std::string> plainFile = platform::ReadFile(argv[1]), keyFile = platform::ReadFile(argv[2]);
  if (!plainFile) {
    std::fprintf(stderr, "encrypt_config: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!keyFile) {
    std::fprintf(stderr, "encrypt_config: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::string& plain = *plainFile;
  const std::string& keyText = *keyFile;
  try {
    if (!platform::Json::Parse(plain).IsObject()) throw platform::JsonException("the top level is not an object");
  } catch (const platform::JsonException& e) {
    std::fprintf(stderr, "encrypt_config: %s is not a JSON object: %s\n", argv[1], e.what());
    return 1;
  }
  std::string key, iv;
  try {
    platform::Json k = platform::Json::Parse(keyText);
    key = k.Get("key").AsString();
    iv = k.Get("iv").AsString();
  } catch (const platform::JsonException&) {
  }
  std::optional<std::string> cipher = platform::DesCbcEncrypt(plain, key, iv);
  if (!cipher) {
    std::fprintf(stderr, "encrypt_config: %s does not hold a usable 8-character DES key and iv\n", argv[2]);
    return 1;
  }
  std::string error;
  if (!platform::WriteFileAtomically(argv[3], platform::Base64Encode(*cipher) + "\n", &error)) {
    std::fprintf(stderr, "encrypt_config: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

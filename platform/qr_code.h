// QR codes (ISO/IEC 18004) over libqrencode: error-correction level L, 8-bit byte mode, the
// smallest version that holds the data.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct QrMatrix {
  int size = 0;                  // modules per side
  std::vector<uint8_t> modules;  // row-major, size × size; 1 = dark, 0 = light

  bool Dark(int x, int y) const { return modules[static_cast<size_t>(y) * size + x] != 0; }
};

// The data bytes as they are (no byte-order mark is added). nullopt when the data is empty or
// too long for the largest version (2953 bytes).
std::optional<QrMatrix> EncodeQr(std::string_view data);

// The matrix surrounded by `margin` light modules on every side (4 is the standard quiet zone).
QrMatrix WithQuietZone(const QrMatrix& m, int margin = 4);

}  // namespace platform

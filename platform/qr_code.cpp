/*
 * Encodes bytes with libqrencode and copies the result into a plain QrMatrix, which WithQuietZone
 * can then frame with light modules.
 */
#include "platform/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace platform {

std::optional<QrMatrix> EncodeQr(std::string_view data) {
  if (data.empty() || data.size() > 7089) return std::nullopt;
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.data()), 0,
                        QR_ECLEVEL_L),
      &QRcode_free);
  // The library returns null when it cannot encode the data.
  if (!code) return std::nullopt;
  QrMatrix m;
  m.size = code->width;
  m.modules.resize(static_cast<size_t>(m.size) * m.size);
  for (size_t i = 0; i < m.modules.size(); ++i) m.modules[i] = code->data[i] & 1;  // bit 0: dark
  return m;
}

QrMatrix WithQuietZone(const QrMatrix& m, int margin) {
  QrMatrix out;
  out.size = m.size + 2 * margin;
  out.modules.assign(static_cast<size_t>(out.size) * out.size, 0);
  for (int y = 0; y < m.size; ++y) {
    for (int x = 0; x < m.size; ++x) {
      // Shifts each module by the margin: with size 21 and margin 4 the side is 29, and (0, 0)
      // lands at index 4 * 29 + 4 = 120.
      out.modules[static_cast<size_t>(y + margin) * out.size + (x + margin)] = m.Dark(x, y) ? 1 : 0;
    }
  }
  return out;
}

}  // namespace platform

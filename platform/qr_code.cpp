/*
 * Turns bytes into a square matrix of dark and light modules with libqrencode, which is loaded at
 * run time instead of linked. The first EncodeQr with data of an acceptable length tries to load
 * it, and the outcome, good or bad, is kept for the rest of the process: a missing library costs
 * one report, and later calls just give nullopt. WithQuietZone then frames a finished matrix.
 */
#include "platform/qr_code.h"

#include <qrencode.h>

#include <memory>
#include <string>

#include "platform/dynamic_library.h"

namespace platform {

namespace {

// libqrencode, opened when the first code is made (a start shows none); says once when it cannot be.
struct Encoder {
  decltype(&QRcode_encodeData) encodeData = nullptr;
  decltype(&QRcode_free) free = nullptr;
};

const Encoder& QrLibrary() {
  static const Encoder encoder = [] {
    Encoder enc;
    // Static, so the library object lives on beside the pointers taken from it.
    static DynamicLibrary lib;
    std::string error;
    if (lib.Open({"libqrencode.so.4", "libqrencode.so"}, error)) {
      lib.Bind(enc.encodeData, "QRcode_encodeData", error);
      lib.Bind(enc.free, "QRcode_free", error);
    }
    // Both or neither: without `free` a code could not be released, and EncodeQr tests
    // `encodeData` alone.
    if (!enc.encodeData || !enc.free) {
      enc = {};
      ReportProblem("QR codes: libqrencode unavailable (" + error + "); no code is shown");
    }
    return enc;
  }();
  return encoder;
}

}  // namespace

std::optional<QrMatrix> EncodeQr(std::string_view data) {
  if (data.empty() || data.size() > 7089) return std::nullopt;
  const Encoder& qr = QrLibrary();
  if (!qr.encodeData) return std::nullopt;
  // The length goes along with the pointer, so zero bytes in the data are encoded too. The
  // library's own `free` releases the result on every way out.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      qr.encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.data()), 0,
                    QR_ECLEVEL_L),
      qr.free);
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
      // A side of 21 with margin 4 becomes 29, and module (0, 0) lands at index 4 * 29 + 4 = 120.
      out.modules[static_cast<size_t>(y + margin) * out.size + (x + margin)] = m.Dark(x, y) ? 1 : 0;
    }
  }
  return out;
}

}  // namespace platform

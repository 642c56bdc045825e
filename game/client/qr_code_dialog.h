// "UI/QRCodeDialog": a web address shown as a QR code, for a TV box without a browser. The code is
// drawn black on white, 20 pixels per module with the standard quiet zone.
//
//   QRCodeDialog::Show(url);
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Image;
}

namespace game {

class QRCodeDialog : public UIDialog<QRCodeDialog, std::string> {
 public:
  static constexpr int kPixelsPerModule = 20;

  engine::Ref<engine::Image> code;

  static void Show(const std::string& url);
  // The address as a QR-code sprite; null (and an error line) when it cannot be encoded.
  static engine::SpritePtr MakeSprite(const std::string& url);
  void OnUIShowArgs(const std::string& url);

  std::string TypeName() const override { return "QRCodeDialog"; }
};

}  // namespace game

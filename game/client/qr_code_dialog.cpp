/*
 * Turns an address into a square bitmap and shows it in a dialog. Show opens the dialog over a
 * background with the address as argument, OnUIShowArgs has MakeSprite draw it, and the image
 * built by the template displays the result. The template must be registered and ModMenu::Ins must
 * exist before Show is called.
 */
#include "game/client/qr_code_dialog.h"

#include <vector>

#include "engine/registry.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "platform/qr_code.h"

namespace game {

engine::SpritePtr QRCodeDialog::MakeSprite(const std::string& url) {
  std::optional<platform::QrMatrix> qr = platform::EncodeQr(url);
  if (!qr) {
    engine::Log::Error("QRCodeDialog: the address cannot be shown as a QR code (" + std::to_string(url.size()) +
                       " bytes)");
    return nullptr;
  }
  // From here m.size includes the margin, so the light border is part of the bitmap and sets the
  // code off from the dark frame.
  platform::QrMatrix m = platform::WithQuietZone(*qr);
  const int side = m.size * kPixelsPerModule;
  // Four bytes per pixel: a matrix of 29 modules gives a side of 580 and 1345600 bytes. The cast
  // comes first so that the product is computed in size_t.
  std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Integer division maps a 20-pixel block to one module: x from 0 to 19 reads module 0, 20 to
      // 39 module 1.
      unsigned char v = m.Dark(x / kPixelsPerModule, y / kPixelsPerModule) ? 0 : 255;
      unsigned char* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return engine::Sprite::FromTexture(engine::Texture::FromRGBA(rgba.data(), side, side, "QRCode"));
}

void QRCodeDialog::Show(const std::string& url) { ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/QRCodeDialog"}, {url}); }

void QRCodeDialog::OnUIShowArgs(const std::string& url) {
  // An address that cannot be encoded leaves a null sprite here; the dialog is not closed for it.
  if (code) code->sprite = MakeSprite(url);
}

namespace {

engine::GameObject* BuildQRCodeDialog(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("QRCodeDialog", parent);
  auto* dialog = root->gameObject()->AddComponent<QRCodeDialog>();
  engine::RectTransform* panel = skin::Box("Panel", root, {860, 1080}, {0, 40});
  skin::Sliced(panel, "PanelLight", engine::Color::FromRGB(0xfff6e5));
  engine::RectTransform* ribbon = skin::Box("Ribbon", panel, {620, 130}, {0, 530});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0x4a90d9));
  skin::Headline("Title", ribbon, LocalizedUtil::t("QRCode_Title"), {520, 90}, {0, 8}, 54);
  engine::RectTransform* frame = skin::Box("CodeFrame", panel, {680, 680}, {0, 40});
  skin::Sliced(frame, "PanelDark", engine::Color::FromRGB(0x2a1f47));
  auto* image = skin::Box("Code", frame, {640, 640})->gameObject()->AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  dialog->code = engine::Ref(image);
  skin::Label("Hint", panel, LocalizedUtil::t("QRCode_Hint"), {760, 120}, {0, -370}, 42);
  engine::Button* close = skin::IconButton("CloseButton", panel, "IconClose", {120, 120}, {380, 500});
  close->gameObject()->AddComponent<MenuBackBtn>();
  return root->gameObject();
}


}  // namespace
// What this file adds to the engine: see game/client/registration.h.
void RegisterQrCodeDialog(engine::Registry& r) {
  r.Template("UI/QRCodeDialog", BuildQRCodeDialog);
}

}  // namespace game

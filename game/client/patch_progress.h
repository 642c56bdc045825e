// The card the player sees while a hot patch downloads: a title, a bar filled by the bytes received,
// and "File 2 of 5 · 1.2 MB of 3.4 MB". It lies over the screen without taking touches, so play goes
// on while the files arrive. Made from the template "UI/PatchProgress" under the dialog root.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PatchProgress : public engine::Component {
 public:
  engine::Text* title = nullptr;
  engine::Text* detail = nullptr;
  engine::Image* bar = nullptr;

  // Shows the card on `parent` (made on first use) with the file count and bytes.
  static PatchProgress* Show(engine::Transform* parent);
  static void Hide();
  static PatchProgress* Current() { return ins_; }

  void SetProgress(int32_t currentPatch, int32_t totalPatch, double bytesDone, double bytesTotal);
  void SetInstalling();

  // "512 B", "340 KB", "1.2 MB".
  static std::string FormatBytes(double bytes);

  std::string TypeName() const override { return "PatchProgress"; }

 protected:
  void Awake() override { ins_ = this; }
  void OnDestroy() override {
    if (ins_ == this) ins_ = nullptr;
  }

 private:
  static inline PatchProgress* ins_ = nullptr;
};

}  // namespace game

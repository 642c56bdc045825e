// UI and field art: panels and buttons (9-slice), currency, items, icons, runway and field pieces.
#pragma once

#include <vector>

#include "tools/art/atlas_packer.h"

namespace art {

// The shared palette of the interface.
namespace ui {
inline const Color kGreen = Hex(0x4cd26b);
inline const Color kOrange = Hex(0xffa531);
inline const Color kBlue = Hex(0x3aa0ff);
inline const Color kGrey = Hex(0xb4bccb);
inline const Color kRed = Hex(0xff4d5e);
inline const Color kGold = Hex(0xffc629);
inline const Color kCream = Hex(0xfff8ea);
inline const Color kInk = Hex(0x3b3363);
}  // namespace ui

Sprite MakeSprite(const char* name, Canvas& canvas, double px = 0.5, double py = 0.5);
Sprite MakeSliced(const char* name, Canvas& canvas, int l, int t, int r, int b);

void AddPanels(std::vector<Sprite>& out);
void AddItems(std::vector<Sprite>& out);
void AddIcons(std::vector<Sprite>& out);
void AddFieldArt(std::vector<Sprite>& out);
void AddFeatureArt(std::vector<Sprite>& out);

}  // namespace art

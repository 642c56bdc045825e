// The screen's shape as the layouts read it. A screen wider than it is tall is laid out for a TV: the
// field fills it, the dialogs grow to its height, and every control and text the player reads stays
// inside the overscan-safe area, this share of the width and of the height in from each edge (a TV
// may crop that much).
#pragma once

namespace platform {

inline constexpr float kOverscan = 0.05f;

constexpr bool IsLandscape(float width, float height) { return width > height; }

}  // namespace platform

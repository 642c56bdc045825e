// The gallery scene ("--scene Gallery"): every atlas, the widgets and sample texts in each language,
// for screenshot tests and for checking the art.
#pragma once

namespace game {

// Builds the gallery into the active scene (the registered builder calls this).
void BuildGallery();

}  // namespace game

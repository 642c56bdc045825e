// RegisterClient: the client layer's dialogs: the account dialog, the QR code dialog, the patch progress card.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterClient(engine::Registry& r);

}  // namespace game

namespace game { int Version() { return 1; } }

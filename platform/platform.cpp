// Platform services.
namespace platform { int Version() { return 1; } }

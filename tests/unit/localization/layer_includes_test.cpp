// The services below the screens include no screen: localization and the economy are used by the
// widgets (game/ui) and the screens (game/field) and include neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(LayerIncludes, ServicesIncludeNoWidgetOrScreen) {
  const struct {
    const char* dir;
    const char* forbidden[2];
  } rules[] = {
      {"game/localization", {"game/ui/", "game/field/"}},
      {"game/economy", {"game/ui/", "game/field/"}},
  };
  for (const auto& rule : rules) {
    size_t includes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AERO_SOURCE_DIR) / rule.dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!line.starts_with("#include \"")) continue;
        ++includes;
        for (const char* prefix : rule.forbidden)
          EXPECT_FALSE(line.starts_with(std::string("#include \"") + prefix))
              << fs::relative(entry.path(), AERO_SOURCE_DIR).string() << ":" << n << ": " << line;
      }
    }
    // The scan still sees the folder's includes (a wrong path would find none and pass).
    EXPECT_GT(includes, 20u) << rule.dir;
  }
}

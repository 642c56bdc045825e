// Checks values in a data directory's preference store after a scripted run: integers as KEY=INT (or KEY>INT),
// texts (decimal amounts among them) as KEY==TEXT:
//   tutorial_prefs_check DATA_DIR/prefs.db returned_plane=1 merged_plane=1 TotalCoin==1200 shooter_best_score>0
// Prints each mismatch and exits 1 when any value differs (or the store cannot be opened).
#include <cstdio>
#include <string>

#include "engine/prefs_store.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PREFS_DB KEY=INT|KEY==TEXT...\n", argv[0]);
    return 2;
  }
  std::string error;
  auto db = engine::PrefsDatabase::Open(argv[1], &error);
  if (!db) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find_first_of("=>");
    if (eq == std::string::npos) {
      std::fprintf(stderr, "not KEY=INT or KEY>INT: %s\n", arg.c_str());
      return 2;
    }
    std::string key = arg.substr(0, eq);
    if (arg.compare(eq, 2, "==") == 0) {
      std::string want = arg.substr(eq + 2), have = db->HasKey(key) ? db->GetString(key, "") : "nothing";
      if (have != want) {
        std::fprintf(stderr, "%s: want %s, have %s\n", key.c_str(), want.c_str(), have.c_str());
        ++failures;
      } else {
        std::printf("%s = %s\n", key.c_str(), want.c_str());
      }
      continue;
    }
    int want = std::stoi(arg.substr(eq + 1));
    if (arg[eq] == '>') {
      int have = db->GetInt(key, want);
      if (!db->HasKey(key) || have <= want) {
        std::fprintf(stderr, "%s: want more than %d, have %d\n", key.c_str(), want, have);
        ++failures;
      } else {
        std::printf("%s = %d\n", key.c_str(), have);
      }
      continue;
    }
    if (!db->HasKey(key) || db->GetInt(key, want - 1) != want) {
      std::fprintf(stderr, "%s: want %d, have %s\n", key.c_str(), want,
                   db->HasKey(key) ? std::to_string(db->GetInt(key, 0)).c_str() : "nothing");
      ++failures;
    } else {
      std::printf("%s = %d\n", key.c_str(), want);
    }
  }
  return failures ? 1 : 0;
}

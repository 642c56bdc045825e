// Checks the generated atlases as the renderer will read them: every index names the sprites
// the game looks up, every rectangle lies inside its image without touching another, and every
// sprite actually holds a picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs each of four sprite atlases through two parameterised tests. Load parses the atlas's JSON
// index into a Value tree with the small Reader and converts its PNG to RGBA pixels. The first
// test compares the index with the image size, the expected names from Cases and the spacing
// rules; the second reads the pixels under each rectangle. Each test loads the atlas afresh, so
// neither depends on the other having run. Malformed JSON or a missing field throws, while an
// image that cannot be loaded leaves a null surface for the tests to assert on.
const std::string kResources = std::string(AERO_TEST_BIN_DIR) + "/../assets/Resources/";

// Just enough of a JSON reader for the atlas index: objects, arrays, numbers, strings.
struct Value {
  enum Kind { Null, Number, String, Array, Object } kind = Null;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> fields;
  // The map sorts its keys, so this list is what lets the tests walk the sprites as the index
  // lists them.
  std::vector<std::string> order;  // field names in document order
};

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  Value Parse() {
    Value v = ParseValue();
    Skip();
    if (i_ != s_.size()) throw std::runtime_error("trailing text");
    return v;
  }

 private:
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Skips whitespace before looking, so callers get the next significant character without
  // consuming it. Running out of text throws here, which also catches unclosed objects, arrays and
  // strings.
  char Peek() {
    Skip();
    if (i_ >= s_.size()) throw std::runtime_error("unexpected end");
    return s_[i_];
  }
  void Expect(char c) {
    if (Peek() != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(i_));
    ++i_;
  }
  std::string ParseString() {
    Expect('"');
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      // Drops the backslash and takes the next character literally, so an escaped quote does not
      // end the string.
      if (s_[i_] == '\\') ++i_;
      out += s_[i_++];
    }
    Expect('"');
    return out;
  }
  Value ParseValue() {
    Value v;
    char c = Peek();
    if (c == '{') {
      v.kind = Value::Object;
      ++i_;
      if (Peek() == '}') return ++i_, v;
      // The loop condition consumes a comma and goes round again. On any other character the &&
      // stops before ++i_, leaving the closing brace for Expect. The array branch works the same
      // way.
      do {
        std::string key = ParseString();
        Expect(':');
        // Without this check a repeated sprite name would overwrite the earlier one in the map and
        // appear twice in order.
        if (v.fields.count(key)) throw std::runtime_error("duplicate key " + key);
        v.order.push_back(key);
        v.fields[key] = ParseValue();
      } while (Peek() == ',' && ++i_);
      Expect('}');
    } else if (c == '[') {
      v.kind = Value::Array;
      ++i_;
      if (Peek() == ']') return ++i_, v;
      do v.items.push_back(ParseValue());
      while (Peek() == ',' && ++i_);
      Expect(']');
    } else if (c == '"') {
      v.kind = Value::String;
      v.text = ParseString();
    } else {
      v.kind = Value::Number;
      size_t used = 0;
      // stod reports how many characters it used, which moves the cursor past the number: for
      // "12," it is 2. Text that is no number, such as true or null, makes it throw.
      v.number = std::stod(s_.substr(i_), &used);
      i_ += used;
    }
    return v;
  }
  // Only a reference, so the text must outlive the Reader. In Load the temporary string lives
  // until the end of the full expression, after Parse has returned.
  const std::string& s_;
  size_t i_ = 0;
};

struct Rect {
  int x, y, w, h;
};

struct Atlas {
  Value index;
  // The deleter is a function pointer, so it has to be supplied even while there is no image.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image{nullptr, SDL_FreeSurface};
};

// A missing index file reads as empty text, on which the Reader throws; a missing image is left
// null instead, so the caller can report it with the SDL_image error.
Atlas Load(const std::string& name) {
  Atlas a;
  std::ifstream f(kResources + name + ".atlas.json");
  std::stringstream ss;
  ss << f.rdbuf();
  a.index = Reader(ss.str()).Parse();
  SDL_Surface* raw = IMG_Load((kResources + name + ".png").c_str());
  if (raw) {
    // The pixel checks assume four bytes per pixel in R, G, B, A order, whatever format the PNG
    // was stored in. The converted surface is a separate one, so raw is freed here.
    a.image.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
  }
  return a;
}

Rect RectOf(const Value& s) {
  return {int(s.fields.at("x").number), int(s.fields.at("y").number), int(s.fields.at("w").number),
          int(s.fields.at("h").number)};
}

uint8_t AlphaAt(SDL_Surface* img, int x, int y) {
  // Rows are pitch bytes apart, which may be more than four times the width.
  const uint8_t* row = static_cast<const uint8_t*>(img->pixels) + y * img->pitch;
  return row[x * 4 + 3];
}

// Numbers from 0 to count - 1, optionally padded to two digits: "plane", 40, true gives plane00 to
// plane39, while "finish", 7, false gives finish0 to finish6.
std::vector<std::string> Numbered(const std::string& prefix, int count, bool pad) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    out.push_back(prefix + (pad && i < 10 ? "0" + n : n));
  }
  return out;
}

struct Case {
  const char* atlas;
  std::vector<std::string> names;  // sprites that must be present
  bool exact;                      // and nothing else
};

std::vector<Case> Cases() {
  std::vector<std::string> ui = {"PanelLight", "PanelDark", "HeaderRibbon", "ButtonGreen", "ButtonGreenPressed",
                                 "ButtonOrange", "ButtonOrangePressed", "ButtonBlue", "ButtonBluePressed",
                                 "ButtonGrey", "ButtonGreyPressed", "Coin", "Ruby", "ParkingSlot", "RunwayStrip",
                                 "RunwayDash", "RunwayLightOn", "RunwayLightOff", "RunSlotEmpty", "RunSlotFull",
                                 "Finger", "GiftBox", "SeniorBox", "Lock", "IconShop", "IconCareer", "IconSpeed",
                                 "IconSoundOn", "IconSoundOff", "IconMusicOn", "IconMusicOff", "IconClose",
                                 "IconSettings", "IconBin", "IconBack", "BarBack", "BarFill", "RedDot", "Star",
                                 "RayBurst", "GrassTile", "ApronTile", "Cloud", "Checkmark"};
  for (const std::string& f : Numbered("finish", 7, false))
    if (f != "finish0") ui.push_back(f);
  return {{"SidePlane", Numbered("plane", 40, true), true},
          {"UpPlane", Numbered("planetop", 40, true), true},
          {"Avatars", Numbered("", 16, false), true},
          {"UI", ui, false}};
}

class AtlasFiles : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
  static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_P(AtlasFiles, IndexMatchesImageAndNames) {
  const Case& c = GetParam();
  Atlas a = Load(c.atlas);
  ASSERT_TRUE(a.image) << "cannot load " << c.atlas << ".png: " << IMG_GetError();
  const Value& idx = a.index;
  EXPECT_EQ(idx.fields.at("image").text, std::string(c.atlas) + ".png");
  int w = int(idx.fields.at("width").number), h = int(idx.fields.at("height").number);
  EXPECT_EQ(w, a.image->w);
  EXPECT_EQ(h, a.image->h);
  EXPECT_LE(w, 4096);
  EXPECT_LE(h, 4096);

  const Value& sprites = idx.fields.at("sprites");
  std::set<std::string> present(sprites.order.begin(), sprites.order.end());
  for (const std::string& n : c.names) EXPECT_TRUE(present.count(n)) << c.atlas << " lacks " << n;
  // All expected names were looked for above and none is listed twice, so equal counts mean there
  // are no extra sprites.
  if (c.exact) {
    EXPECT_EQ(present.size(), c.names.size());
  }

  std::vector<std::pair<std::string, Rect>> rects;
  for (const std::string& name : sprites.order) {
    const Value& s = sprites.fields.at(name);
    Rect r = RectOf(s);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h)
        << name << " lies outside the image";
    double px = s.fields.at("px").number, py = s.fields.at("py").number;
    EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name << " pivot";
    if (s.fields.count("border")) {
      const std::vector<Value>& b = s.fields.at("border").items;
      ASSERT_EQ(b.size(), 4u) << name;
      // Items 0 and 2 are the insets along the width, 1 and 3 those along the height. Each pair
      // may at most meet in the middle, never overlap.
      EXPECT_LE(b[0].number + b[2].number, r.w) << name << " border wider than the sprite";
      EXPECT_LE(b[1].number + b[3].number, r.h) << name << " border taller than the sprite";
    }
    rects.push_back({name, r});
  }
  // Sprites keep at least the 2 px padding between each other, so filtering never bleeds.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& p = rects[i].second;
      const Rect& q = rects[j].second;
      // A gap along one axis is enough. A sprite at x 0 with width 10 needs its right-hand
      // neighbour to start at x 12 or later, unless the two are apart vertically.
      bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y || q.y + q.h + 2 <= p.y;
      EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first << " touch";
    }
}

TEST_P(AtlasFiles, EverySpriteHoldsAPictureAndNoTwoAreTheSame) {
  const Case& c = GetParam();
  Atlas a = Load(c.atlas);
  ASSERT_TRUE(a.image);
  const Value& sprites = a.index.fields.at("sprites");
  std::map<uint64_t, std::string> seen;
  for (const std::string& name : sprites.order) {
    Rect r = RectOf(sprites.fields.at(name));
    if (r.x + r.w > a.image->w || r.y + r.h > a.image->h) continue;  // reported by the other test
    long inked = 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        uint8_t alpha = AlphaAt(a.image.get(), x, y);
        inked += alpha > 32;
        const uint8_t* px = static_cast<const uint8_t*>(a.image->pixels) + y * a.image->pitch + x * 4;
        // Folds in all four channels row by row, so a difference in colour alone makes two sprites
        // distinct.
        for (int k = 0; k < 4; ++k) hash = (hash ^ px[k]) * 1099511628211ull;
      }
    // More than a fiftieth of the area must have alpha above 32: a 100 by 100 sprite needs over
    // 200 such pixels.
    EXPECT_GT(inked, long(r.w) * r.h / 50) << name << " is (nearly) empty";
    auto [it, fresh] = seen.emplace(hash, name);
    EXPECT_TRUE(fresh) << name << " is a copy of " << it->second;
  }
}

// Names each instance after its atlas, so a failure reads as .../UI rather than a bare index.
INSTANTIATE_TEST_SUITE_P(Atlases, AtlasFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.atlas); });

}  // namespace

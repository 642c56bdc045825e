// Fonts: a font is a list of font files (faces) tried in order, so a text with glyphs the first face
// lacks is drawn with the first face that has them all. Fonts live in a registry by name; each
// language has a font ("Latin" for English, French and Vietnamese, "Chinese" for simplified and
// traditional Chinese), chosen by the localization code; a request hook may supply fonts the
// registry does not know.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace engine {

class Font {
 public:
  // Files that do not exist are logged and left out.
  static std::shared_ptr<Font> Create(const std::string& name, const std::vector<std::string>& files);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::string>& faces() const { return files_; }
  bool empty() const { return files_.empty(); }

  // The face to draw `utf8` with: the first that provides every glyph, else the one that provides
  // the most (missing glyphs then show as the face's empty box). -1 when the font has no face.
  int ChooseFace(const std::string& utf8);
  bool FaceHasGlyph(int face, uint32_t codepoint);
  // The face opened at a pixel size, with an outline of that many pixels (0: none). Cached.
  TTF_Font* Open(int face, int pixelSize, int outline = 0);

  // For layout at any size without opening the face at every size tried (fitting a text tries many):
  // a size already open answers as it is, any other is measured on one object per face set to that
  // size, which gives the same figures as the face opened at it.
  struct LineMetrics {
    int height = 0;    // one rendered line
    int lineSkip = 0;  // from one line's top to the next
  };
  bool Metrics(int face, int pixelSize, LineMetrics& out);
  // Width in pixels of `utf8` on one line (0 when it cannot be measured).
  int MeasureWidth(int face, int pixelSize, const std::string& utf8);

 private:
  friend class Fonts;
  Font() = default;
  struct Key {
    int face, size, outline;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const {
      return face != o.face ? face < o.face : size != o.size ? size < o.size : outline < o.outline;
    }
  };
  std::string name_;
  std::vector<std::string> files_;
  // The face at that size for measuring: open_ when it has it, else the face's measuring object.
  TTF_Font* Measurer(int face, int pixelSize);
  // The face's measuring object at whatever size it was last set to.
  TTF_Font* MeasuringFace(int face, int pixelSize);
  SDL_RWops* FaceStream(int face);
  void CloseAllFaces();

  std::map<Key, TTF_Font*> open_;
  std::list<Key> lru_;  // most recent first
  struct Measuring {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  std::map<int, Measuring> measuring_;
  // The bytes of each face's file, read on its first use: every size opens from memory, so the file
  // is neither reopened nor read through many small seeks per size. Outlives the open fonts.
  std::map<int, std::string> faceData_;
};

using FontPtr = std::shared_ptr<Font>;

class Fonts {
 public:
  using RequestHook = std::function<FontPtr(const std::string& name)>;

  static void Register(FontPtr font);
  // The registered font, else what the request hook supplies (then registered), else nullptr.
  static FontPtr Get(const std::string& name);
  static void SetRequestHook(RequestHook hook);

  // Language codes as the game uses them (en, fr, vi, zh, zht; zh-Hant is taken as zht).
  static void SetLanguageFont(const std::string& language, const std::string& fontName);
  static FontPtr ForLanguage(const std::string& language);
  static void SetLanguage(const std::string& language);
  static const std::string& language();
  // The current language's font: what texts without a font of their own use.
  static FontPtr Default();

  // Closes every open face (before the font library shuts down).
  static void CloseAll();
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
// The same into `out` (cleared first).
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out);

}  // namespace engine

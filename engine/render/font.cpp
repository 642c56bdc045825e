/*
 * Turns text into code points, picks a font file that can show them, and hands out SDL_ttf faces
 * opened at the wanted size. A name or language leads through the shared table to a Font, which
 * holds a list of files; a face is an index into that list. Drawing faces are cached per file,
 * size and outline, while measuring resizes one face per file, so trying many sizes does not fill
 * the cache. Both kinds read from file bytes kept in memory. SDL_ttf is started on the first open,
 * and faces have to be closed before it shuts down.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <unordered_map>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {

// Bounds the faces that Open caches; the measuring faces are not counted.
constexpr size_t kMaxOpenPerFont = 40;

struct FontState {
  std::unordered_map<std::string, FontPtr> fonts;
  std::unordered_map<std::string, std::string> languageFont{
      {"en", "Latin"}, {"fr", "Latin"}, {"vi", "Latin"}, {"zh", "Chinese"}, {"zht", "Chinese"}};
  std::string language = "en";
  Fonts::RequestHook hook;
  bool builtins = false;
};

// Never deleted, so fonts can still be looked up while other statics are being destroyed.
FontState& State() {
  static FontState* s = new FontState();
  return *s;
}

std::string NormalLanguage(const std::string& l) { return l == "zh-Hant" ? "zht" : l; }

const char* kFontDir = "/usr/share/fonts/truetype/";

// Runs on the first Get. A font already registered as "Latin" or "Chinese" is kept.
void RegisterBuiltins() {
  FontState& s = State();
  if (s.builtins) return;
  s.builtins = true;
  std::string d = kFontDir;
  // Rounded Latin letters first; DejaVu covers the rest of Latin (Vietnamese included); the CJK face
  // is the last resort so that a Chinese name inside a Latin text still shows.
  if (!s.fonts.count("Latin"))
    s.fonts["Latin"] = Font::Create("Latin", {d + "comfortaa/Comfortaa-Bold.ttf", d + "dejavu/DejaVuSans-Bold.ttf",
                                              d + "wqy/wqy-microhei.ttc"});
  if (!s.fonts.count("Chinese"))
    s.fonts["Chinese"] = Font::Create("Chinese", {d + "wqy/wqy-microhei.ttc", d + "dejavu/DejaVuSans-Bold.ttf"});
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  DecodeUtf8(s, out);
  return out;
}

// Each malformed byte becomes U+FFFD and decoding goes on. Worked case: E4 B8 AD starts with 0x4,
// then (0x4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D = 0x4E2D.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + len > n) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded by itself: C3
    // 41 gives U+FFFD, then "A".
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += len;
  }
}

// Missing files are left out, so face indexes count the usable files only. With none left the font
// is still returned, and ChooseFace answers -1 for it.
FontPtr Font::Create(const std::string& name, const std::vector<std::string>& files) {
  FontPtr f(new Font());
  f->name_ = name;
  for (const auto& file : files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) f->files_.push_back(file);
    else Log::Warning("Font " + name + ": missing font file " + file);
  }
  if (f->files_.empty()) Log::Error("Font " + name + ": no usable font file; its texts will not show");
  return f;
}

// Once SDL_ttf has shut down, its faces must not be closed any more.
Font::~Font() {
  if (TTF_WasInit()) CloseAllFaces();
}

// Every TTF_Font pointer handed out earlier is dead after this. The file bytes stay, so reopening
// a face needs no new read.
void Font::CloseAllFaces() {
  for (auto& [k, f] : open_) TTF_CloseFont(f);
  for (auto& [face, m] : measuring_) TTF_CloseFont(m.font);
  open_.clear();
  lru_.clear();
  measuring_.clear();
}

// The memory stream does not copy the bytes, so a faceData_ entry must stay unchanged while a face
// opened from it lives. An empty entry records a failed read, and the file is then opened
// directly.
SDL_RWops* Font::FaceStream(int face) {
  auto data = faceData_.find(face);
  if (data == faceData_.end()) {
    auto bytes = Resources::ReadFile(files_[static_cast<size_t>(face)]);
    data = faceData_.emplace(face, bytes ? std::move(*bytes) : std::string()).first;
  }
  return data->second.empty() ? SDL_RWFromFile(files_[static_cast<size_t>(face)].c_str(), "rb")
                              : SDL_RWFromConstMem(data->second.data(), static_cast<int>(data->second.size()));
}

// The cache owns the result: a later Open may close it, so callers should not keep the pointer.
TTF_Font* Font::Open(int face, int pixelSize, int outline) {
  if (face < 0 || face >= static_cast<int>(files_.size()) || pixelSize <= 0) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  // Clamped before the key is built, so requests for 600 and 512 share one entry.
  pixelSize = std::min(pixelSize, 512);
  Key key{face, pixelSize, outline};
  if (auto it = open_.find(key); it != open_.end()) {
    lru_.remove(key);
    lru_.push_front(key);
    return it->second;
  }
  SDL_RWops* rw = FaceStream(face);
  // The 1 makes SDL_ttf close the stream, also when opening fails.
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!f) {
    Log::Error("Font " + name_ + ": cannot open " + files_[static_cast<size_t>(face)] + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  open_[key] = f;
  lru_.push_front(key);
  // The new key sits at the front, so the face about to be returned is not the one evicted.
  while (lru_.size() > kMaxOpenPerFont) {
    Key old = lru_.back();
    lru_.pop_back();
    TTF_CloseFont(open_[old]);
    open_.erase(old);
  }
  return f;
}

// The size matters only for the first open; afterwards the face comes back at whatever size it was
// last given.
TTF_Font* Font::MeasuringFace(int face, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(files_.size()) || pixelSize <= 0) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  Measuring& m = measuring_[face];
  if (m.font) return m.font;
  pixelSize = std::min(pixelSize, 512);
  SDL_RWops* rw = FaceStream(face);
  m.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!m.font) {
    Log::Error("Font " + name_ + ": cannot open " + files_[static_cast<size_t>(face)] + ": " + TTF_GetError());
    measuring_.erase(face);
    return nullptr;
  }
  TTF_SetFontHinting(m.font, TTF_HINTING_LIGHT);  // as the faces opened per size
  m.size = pixelSize;
  return m.font;
}

// Borrows a drawing face of the same size without outline if one is open, leaving its place in the
// eviction order alone. Otherwise the shared face is resized, so the result holds its size only
// until the next measurement.
TTF_Font* Font::Measurer(int face, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(files_.size()) || pixelSize <= 0) return nullptr;
  pixelSize = std::min(pixelSize, 512);
  if (auto it = open_.find(Key{face, pixelSize, 0}); it != open_.end()) return it->second;
  TTF_Font* f = MeasuringFace(face, pixelSize);
  if (!f) return nullptr;
  Measuring& m = measuring_[face];
  if (m.size != pixelSize) {
    if (TTF_SetFontSize(f, pixelSize) != 0) return nullptr;
    m.size = pixelSize;
  }
  return f;
}

bool Font::Metrics(int face, int pixelSize, LineMetrics& out) {
  TTF_Font* f = Measurer(face, pixelSize);
  if (!f) return false;
  out.height = TTF_FontHeight(f);
  out.lineSkip = TTF_FontLineSkip(f);
  return true;
}

int Font::MeasureWidth(int face, int pixelSize, const std::string& utf8) {
  if (utf8.empty()) return 0;
  TTF_Font* f = Measurer(face, pixelSize);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool Font::FaceHasGlyph(int face, uint32_t cp) {
  if (cp < 0x20 || cp == 0x200B || cp == 0xFEFF) return true;  // controls and invisible marks draw nothing
  TTF_Font* f = MeasuringFace(face, 16);  // whether a face has a glyph does not depend on the size
  return f && TTF_GlyphIsProvided32(f, cp) != 0;
}

// The first face with every code point wins, so file order is preference order. Otherwise the
// highest count wins, and a tie goes to the earlier face: with 5 code points and counts 3, 4, 4
// the answer is 1. Empty text gets face 0. The shared buffer means calls must not run on two
// threads at once.
int Font::ChooseFace(const std::string& utf8) {
  if (files_.empty()) return -1;
  if (files_.size() == 1) return 0;
  // Kept between calls for its capacity (text is chosen a face for every frame it is drawn).
  static std::vector<uint32_t> cps;
  DecodeUtf8(utf8, cps);
  int best = 0;
  size_t bestCount = 0;
  for (int face = 0; face < static_cast<int>(files_.size()); ++face) {
    size_t have = 0;
    for (uint32_t cp : cps) have += FaceHasGlyph(face, cp) ? 1 : 0;
    if (have == cps.size()) return face;
    if (have > bestCount) {
      bestCount = have;
      best = face;
    }
  }
  return best;
}

void Fonts::Register(FontPtr font) {
  if (font) State().fonts[font->name()] = std::move(font);
}

// The hook is asked only for names not in the table. Its font is stored, but a null answer is not,
// so the next Get asks again.
FontPtr Fonts::Get(const std::string& name) {
  RegisterBuiltins();
  FontState& s = State();
  if (auto it = s.fonts.find(name); it != s.fonts.end()) return it->second;
  if (s.hook)
    if (FontPtr f = s.hook(name)) {
      s.fonts[name] = f;
      return f;
    }
  return nullptr;
}

void Fonts::SetRequestHook(RequestHook hook) { State().hook = std::move(hook); }

void Fonts::SetLanguageFont(const std::string& language, const std::string& fontName) {
  State().languageFont[NormalLanguage(language)] = fontName;
}

// "Latin" stands in twice: for a language with no entry, and for an entry whose font cannot be
// found.
FontPtr Fonts::ForLanguage(const std::string& language) {
  FontState& s = State();
  auto it = s.languageFont.find(NormalLanguage(language));
  FontPtr f = Get(it != s.languageFont.end() ? it->second : "Latin");
  return f ? f : Get("Latin");
}

void Fonts::SetLanguage(const std::string& language) { State().language = NormalLanguage(language); }
const std::string& Fonts::language() { return State().language; }
FontPtr Fonts::Default() { return ForLanguage(State().language); }

// Reaches only fonts in the table; one that Register has replaced keeps its faces until it is
// destroyed.
void Fonts::CloseAll() {
  FontState& s = State();
  for (auto& [n, f] : s.fonts) f->CloseAllFaces();
}

}  // namespace engine

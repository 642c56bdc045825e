// Composite formatting of localized texts: "{0}", "{1,-6}", "{0:N0}" items filled from a list of
// arguments (integers, floating-point numbers, text and decimal amounts), "{{" and "}}" for braces.
// Numbers print invariant (a '.' decimal point, ',' between thousands where a format asks for it).
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"

namespace game {

// A text that does not fit its arguments: a brace without its partner, an item naming an argument
// that was not given, or a number format the argument's kind does not know.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FormatArg {
 public:
  enum class Kind { Int, Double, Text, Decimal };

  template <std::integral T>
    requires(!std::same_as<T, bool>)
  FormatArg(T value) : kind_(Kind::Int), int_(static_cast<int64_t>(value)) {}  // NOLINT
  FormatArg(bool value) : kind_(Kind::Text), text_(value ? "True" : "False") {}  // NOLINT
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}              // NOLINT
  FormatArg(float value) : kind_(Kind::Double), double_(value) {}               // NOLINT
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}  // NOLINT
  FormatArg(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}  // NOLINT
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}        // NOLINT
  FormatArg(const platform::Decimal& value) : kind_(Kind::Decimal), decimal_(value) {}  // NOLINT

  Kind kind() const { return kind_; }
  // The argument's text under a format string ("" = its plain text). Texts ignore the format;
  // numbers know D, F, G, N, X (integers only for D and X) with an optional precision.
  std::string Format(std::string_view fmt) const;

 private:
  Kind kind_;
  int64_t int_ = 0;
  double double_ = 0;
  std::string text_;
  platform::Decimal decimal_;
};

using FormatArgs = std::vector<FormatArg>;

// Fills the format items of `format` from `args`; throws FormatError when they do not fit.
std::string CompositeFormat(std::string_view format, const FormatArgs& args);

}  // namespace game

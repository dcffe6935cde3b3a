#include "platform/writer_text.h"

#include <iconv.h>

namespace kvl {
namespace {

// The length of the UTF-8 character starting text[at], or 0 when the byte there starts none.
std::size_t CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

class ToGbk {
 public:
  ToGbk() : cd_(::iconv_open("GBK", "UTF-8")) {}
  ~ToGbk() {
    if (Ok()) ::iconv_close(cd_);
  }
  ToGbk(const ToGbk&) = delete;
  ToGbk& operator=(const ToGbk&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // One character; "?" when GBK has none.
  std::string Convert(std::string_view character) {
    char in[4];
    character.copy(in, character.size());
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = character.size();
    std::size_t outLeft = sizeof out;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return "?";
    }
    return std::string(out, static_cast<std::size_t>(outPtr - out));
  }

 private:
  iconv_t cd_;
};

}  // namespace

WriterText ToWriterText(std::string_view utf8, std::size_t maxBytes) {
  WriterText result;
  ToGbk gbk;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t n = CharLength(utf8, at);
    const std::string_view character = utf8.substr(at, n == 0 ? 1 : n);
    std::string piece;
    if (n == 1 || n == 0) {
      piece = character;  // ASCII, or a byte that is no UTF-8: as it stands
    } else if (gbk.Ok()) {
      piece = gbk.Convert(character);
    } else {
      piece = character;  // no GBK converter installed: the bytes as typed, still whole
    }
    if (result.bytes.size() + piece.size() > maxBytes) {
      result.cut = true;
      break;
    }
    result.bytes += piece;
    result.typed += character;
    at += character.size();
  }
  return result;
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) {
    const std::size_t n = CharLength(utf8, at);
    at += n == 0 ? 1 : n;
  }
  return count;
}

}  // namespace kvl

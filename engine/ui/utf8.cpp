/*
 * Turns UTF-8 bytes into code points and back, and filters text down to what can be shown. The
 * reading functions share one decoder that advances the caller's index on every call, so loops
 * over any bytes come to an end. One reader passes malformed input on as a replacement character,
 * which counting relies on; the other reports it, which lets the filter drop it.
 */
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// Reads one sequence; valid says whether it was well formed.
char32_t Decode(std::string_view s, std::size_t& i, bool& valid) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  valid = false;
  if (b0 < 0x80) {
    ++i;
    valid = true;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
    minimum = 0x10000;
  } else {
    ++i;  // stray continuation byte or 0xF8..0xFF
    return kReplacementCharacter;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is never read past it.
  if (i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return kReplacementCharacter;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacementCharacter;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  // Catches overlongs such as C0 80, whose value 0 is below the two-byte minimum 0x80. The index
  // has already passed the whole sequence here.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementCharacter;
  valid = true;
  return cp;
}

bool IsPrintable(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return false;
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;
  // Clearing the lowest bit lets one test match both in every plane: 0x1FFFE and 0x1FFFF both
  // leave 0xFFFE.
  if ((cp & 0xFFFE) == 0xFFFE) return false;  // U+xxFFFE and U+xxFFFF
  return true;
}

}  // namespace

bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& out) {
  if (i >= text.size()) return false;
  bool valid = false;
  out = Decode(text, i, valid);
  return true;
}

// False means either the end of the text or a malformed sequence, so callers that go on after a
// failure must test i themselves.
bool NextValidCodePoint(std::string_view text, std::size_t& i, char32_t& out) {
  if (i >= text.size()) return false;
  bool valid = false;
  out = Decode(text, i, valid);
  return valid;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so the substitute takes the three-byte branch.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t i = 0, n = 0;
  char32_t cp;
  while (NextCodePoint(text, i, cp)) ++n;
  return n;
}

std::string SanitisePrintable(std::string_view text, std::size_t maxCodePoints) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0, kept = 0;
  while (i < text.size()) {
    if (maxCodePoints > 0 && kept >= maxCodePoints) break;
    char32_t cp;
    const std::size_t start = i;
    // Dropped code points do not count towards the limit. A correctly encoded U+FFFD is kept,
    // since validity is judged apart from the decoded value.
    if (!NextValidCodePoint(text, i, cp) || !IsPrintable(cp)) continue;
    out.append(text.substr(start, i - start));
    ++kept;
  }
  return out;
}

}  // namespace engine

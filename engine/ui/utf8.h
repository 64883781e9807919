#pragma once
// UTF-8 decoding and encoding for the interface's texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[i] and moves i past it. Malformed input gives
// kReplacementCharacter and skips one byte, so every input decodes to something.
// Returns false only at the end of the text.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& out);

// True when the bytes at text[i] start a well-formed sequence (no overlongs,
// surrogates or values past U+10FFFF); i moves past it either way.
bool NextValidCodePoint(std::string_view text, std::size_t& i, char32_t& out);

void AppendUtf8(std::string& out, char32_t cp);  // invalid code points append U+FFFD
std::size_t CountCodePoints(std::string_view text);  // as NextCodePoint counts them

// Keeps only well-formed, printable code points (no C0/C1 controls, no DEL,
// no noncharacters); stops after maxCodePoints when that is above 0.
std::string SanitisePrintable(std::string_view text, std::size_t maxCodePoints = 0);

}  // namespace engine

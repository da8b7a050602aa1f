// Fixed UTF-16 text fields inside records, and conversion between UTF-8 and UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zrv {

// The text of a fixed field: up to the first NUL, or all `capacity` units when the text
// fills the field (a text of exactly the field's length carries no terminator).
std::u16string ReadFixedText(const char16_t* field, size_t capacity);

// Writes `text` into a field of `capacity` units: at most `capacity` units are copied and
// the remaining units are set to NUL, so a shorter text is terminated and the field holds
// nothing stale.
void WriteFixedText(char16_t* field, size_t capacity, std::u16string_view text);

template <size_t N> std::u16string ReadFixedText(const char16_t (&field)[N]) {
    return ReadFixedText(field, N);
}
template <size_t N> void WriteFixedText(char16_t (&field)[N], std::u16string_view text) {
    WriteFixedText(field, N, text);
}

// True when `text` is text a person typed: no control characters (C0, DEL, C1), no surrogate
// without its partner, no non-characters U+FFFE/U+FFFF. Names read from files are checked
// with it to tell a damaged file from a real one.
bool IsWellFormedText(std::u16string_view text);

// `text` cut to at most `capacity` units and made well-formed in the sense above: a surrogate
// pair is never cut in half, and every unit that fails the check becomes U+FFFD. Names typed
// by the user are stored through it, so a stored name always passes IsWellFormedText.
std::u16string WellFormedText(std::u16string_view text, size_t capacity);

// Conversions. Invalid sequences become U+FFFD; nothing throws.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

template <size_t N> std::string ReadFixedTextUtf8(const char16_t (&field)[N]) {
    return ToUtf8(ReadFixedText(field, N));
}

} // namespace zrv

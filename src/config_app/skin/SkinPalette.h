// The colours of the built-in look and of the generated skin: deep charcoal surfaces, one
// red accent. Plain ARGB values so that any painter can use them.
#pragma once

#include <cstdint>

namespace zrv::skin {

constexpr uint32_t BackgroundDeep = 0xFF111317;
constexpr uint32_t Background = 0xFF17191E;
constexpr uint32_t Panel = 0xFF1E2127;
constexpr uint32_t PanelRaised = 0xFF272B32;
constexpr uint32_t Border = 0xFF363B44;
constexpr uint32_t BorderLight = 0xFF4A505B;
constexpr uint32_t Text = 0xFFE6E8EB;
constexpr uint32_t TextMuted = 0xFF8A9099;
constexpr uint32_t Accent = 0xFFE0261B;
constexpr uint32_t AccentBright = 0xFFFF4A2E;
constexpr uint32_t AccentDark = 0xFF7A1008;
constexpr uint32_t BodyLight = 0xFF3A3F48;
constexpr uint32_t BodyDark = 0xFF1A1C21;

} // namespace zrv::skin

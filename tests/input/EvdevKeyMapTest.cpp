/*
 * Checks the mapping between Linux evdev key codes and the stored virtual keys, each a code plus
 * an extended flag, in both directions. Sample keys are followed from evdev to the virtual key, on
 * to the HID usage, and back. Other tests cover the keypad with Num Lock on and off and the flags
 * that the inverse accepts, and a sweep over the whole evdev range checks that each mapped key has
 * a name and a way back.
 */
#include "input/EvdevKeyMap.h"
#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

using namespace zrv;

namespace {

struct MappingCase {
    uint16_t evdev;
    // Not unique without the flag below: Enter and keypad Enter are both 0x0D, and only the flag
    // separates usage 0x28 from 0x58.
    uint16_t vk;
    uint8_t extended;
    int32_t usage; // what the mouse would receive for the stored key
};

constexpr MappingCase Samples[] = {
    {KEY_A, 0x41, 0, 0x04},         {KEY_Z, 0x5A, 0, 0x1D},        {KEY_ENTER, 0x0D, 0, 0x28},
    {KEY_KPENTER, 0x0D, 1, 0x58},   {KEY_LEFTCTRL, 0xA2, 0, 0xE0}, {KEY_RIGHTCTRL, 0xA3, 1, 0xE4},
    {KEY_RIGHTALT, 0xA5, 1, 0xE6},  {KEY_UP, 0x26, 1, 0x52},       {KEY_LEFT, 0x25, 1, 0x50},
    {KEY_DELETE, 0x2E, 1, 0x4C},    {KEY_KPDOT, 0x6E, 0, 0x63},    {KEY_KP0, 0x60, 0, 0x62},
    {KEY_KPSLASH, 0x6F, 1, 0x54},   {KEY_SYSRQ, 0x2C, 1, 0x46},    {KEY_LEFTMETA, 0x5B, 1, 0xE3},
    {KEY_PLAYPAUSE, 0xB3, 1, 0xCD}, {KEY_VOLUMEUP, 0xAF, 1, 0xE9}, {KEY_MUTE, 0xAD, 1, 0xE2},
    {KEY_HOMEPAGE, 0xAC, 1, 0x223}, {KEY_BACK, 0xA6, 1, 0x224},    {KEY_MAIL, 0xB4, 1, 0x18A},
    {KEY_F24, 0x87, 0, 0x73},
};

} // namespace

TEST(EvdevKeyMap, SampleKeysMapToTheStoredVirtualKeys) {
    for (const auto& sample : Samples) {
        // Called without a Num Lock argument, which gives the digits: KEY_KP0 becomes 0x60.
        const auto key = EvdevToVirtualKey(sample.evdev);
        ASSERT_TRUE(key.has_value()) << "evdev " << sample.evdev;
        EXPECT_EQ(*key, (TVirtualKey{sample.vk, sample.extended})) << "evdev " << sample.evdev;
        EXPECT_EQ(GetKeyHIDCode(key->VKCode, key->Extended), sample.usage)
            << "evdev " << sample.evdev;
        EXPECT_EQ(VirtualKeyToEvdev(sample.vk, sample.extended), sample.evdev)
            << "evdev " << sample.evdev;
    }
}

TEST(EvdevKeyMap, KeypadFollowsNumLock) {
    // Keypad 7 is 0x67 with Num Lock on and 0x24 with it off. The Home key is 0x24 as well, but
    // extended, so the inverse can tell the two apart by the flag. Selectors 224 and 225 act there
    // like 0 and 1.
    EXPECT_EQ(EvdevToVirtualKey(KEY_KP7, true), (TVirtualKey{0x67, 0}));
    EXPECT_EQ(EvdevToVirtualKey(KEY_KP7, false), (TVirtualKey{0x24, 0}));
    EXPECT_EQ(GetKeyHIDCode(0x67, 0), GetKeyHIDCode(0x24, 0)); // both are keypad 7
    EXPECT_EQ(EvdevToVirtualKey(KEY_HOME, false), (TVirtualKey{0x24, 1}));
    EXPECT_EQ(VirtualKeyToEvdev(0x24, 0), KEY_KP7);
    EXPECT_EQ(VirtualKeyToEvdev(0x24, 225), KEY_HOME);
    EXPECT_EQ(VirtualKeyToEvdev(0x0D, 224), KEY_ENTER);
    EXPECT_EQ(VirtualKeyToEvdev(0x0D, 225), KEY_KPENTER);
}

TEST(EvdevKeyMap, InverseAcceptsEitherFlagForKeysExtendedByNature) {
    EXPECT_EQ(VirtualKeyToEvdev(0x5B, 0), KEY_LEFTMETA);
    EXPECT_EQ(VirtualKeyToEvdev(0xA1, 1), KEY_RIGHTSHIFT);
    EXPECT_EQ(VirtualKeyToEvdev(0xB3, 0), KEY_PLAYPAUSE);
    // 0x11 and 0x10 name no side, so the flag decides: extended gives the right Ctrl, not extended
    // the left Shift.
    EXPECT_EQ(VirtualKeyToEvdev(0x11, 1), KEY_RIGHTCTRL);
    EXPECT_EQ(VirtualKeyToEvdev(0x10, 0), KEY_LEFTSHIFT);
    EXPECT_FALSE(VirtualKeyToEvdev(0x41, 1).has_value()); // no extended A
    EXPECT_FALSE(VirtualKeyToEvdev(0xB8, 0).has_value());
    EXPECT_FALSE(VirtualKeyToEvdev(-1, 0).has_value());
    EXPECT_FALSE(EvdevToVirtualKey(KEY_RESERVED).has_value());
}

TEST(EvdevKeyMap, EveryMappedKeyHasANameAndComesBack) {
    int mapped = 0;
    for (uint16_t code = 0; code <= KEY_MAX; ++code) {
        const auto key = EvdevToVirtualKey(code);
        if (!key) {
            continue;
        }
        ++mapped;
        const auto name = GetKeyDescription(key->VKCode, key->Extended);
        EXPECT_FALSE(name.empty()) << "evdev " << code;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(name.rfind("UNDEFINED_", 0), std::string::npos) << "evdev " << code;
        const auto back = VirtualKeyToEvdev(key->VKCode, key->Extended);
        // The key found may differ from code, so the check below compares virtual keys, not evdev
        // codes.
        ASSERT_TRUE(back.has_value()) << "evdev " << code;
        // Other names of the same key come back as the key's usual name; VK_CLEAR comes
        // back as keypad 5, which gives it while Num Lock is off.
        EXPECT_TRUE(EvdevToVirtualKey(*back, true) == key || EvdevToVirtualKey(*back, false) == key)
            << "evdev " << code;
    }
    EXPECT_GE(mapped, 104 + 20); // a full-size keyboard plus media and browser keys
}

#pragma once
// The main window's private messages, numbered from WM_USER as the custom controls send them.
namespace kvl {

enum class WindowMessage : int {
  kButtonClick = 1,   // wParam control id, lParam parent group id
  kQueryFailed = 4,   // result 1 while LinkFailed is set
  kLinkPress = 5,
  kLinkRelease = 6,   // lParam nonzero: released inside; result 1 when a press was recorded
  kAbortRequest = 7,
  kClickLock = 8,     // lParam lock (nonzero) or unlock (0) of the memory-view choices
  kHotKey = 9,        // wParam virtual key code (F2 = 0x71 .. F12 = 0x7B)
  kEnterKey = 11,     // wParam control id, lParam parent group id
};

inline constexpr int kVkF2 = 0x71;
inline constexpr int kVkF5 = 0x74;
inline constexpr int kVkF6 = 0x75;
inline constexpr int kVkF7 = 0x76;
inline constexpr int kVkF8 = 0x77;
inline constexpr int kVkF12 = 0x7B;

}  // namespace kvl

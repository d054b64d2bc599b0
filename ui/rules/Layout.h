#pragma once

namespace gascalc::ui {

// A control's place in the client area, in pixels at 96 dots per inch.
struct LayoutRect {
  int x;
  int y;
  int width;
  int height;
};

// The main window's client area as it is laid out, below the menu bar. Each
// control's rectangle lives here once; the sizing rules and the window read
// them from here.
namespace layout {

inline constexpr int ClientWidth = 688;
inline constexpr int ClientHeight = 479;

inline constexpr LayoutRect TitleLabel{246, 8, 135, 15};  // the calculation's name, centred
inline constexpr LayoutRect CategoryCaption{40, 32, 163, 15};
inline constexpr LayoutRect TieInCaption{16, 64, 188, 15};
inline constexpr LayoutRect CategorySelector{216, 32, 265, 23};
inline constexpr LayoutRect TieInEdit{216, 64, 265, 23};
inline constexpr LayoutRect NoiseCheckBox{16, 104, 257, 17};
// Right of the noise check box: the method the calculation is made by.
inline constexpr LayoutRect MethodLabel{290, 104, 382, 17};
// Between the check box and the grid: the check against the required pressure.
inline constexpr LayoutRect VerdictLine{16, 128, 656, 17};
inline constexpr LayoutRect Grid{16, 152, 1000, 57};  // FitGrid sizes it
// The legend panel, the hint bar and the status bar keep their distance to the
// client area's bottom.
inline constexpr LayoutRect LegendPanel{0, 374, 737, 58};
inline constexpr LayoutRect HintBar{0, 430, ClientWidth, 25};
inline constexpr LayoutRect StatusBar{0, 455, ClientWidth, 24};

// Labels left of the inputs end this far before them.
inline constexpr int InputsLeft = CategorySelector.x - 4;

// How far above the client area's bottom a bottom-anchored control starts.
constexpr int FromBottom(const LayoutRect& rect) {
  return ClientHeight - rect.y;
}

}  // namespace layout
}  // namespace gascalc::ui

#pragma once

#include <optional>
#include <string_view>

namespace gascalc::ui {

// What a click on the grid does to the material of its row. The step is the
// window's MaterialStep: each click on the material column moves it on
// (polyethylene, steel, used steel, then round again) and empties the row's
// diameter; while the step is 1 or 2, a click in any other column stamps the
// step's material on that row too.
struct MaterialClick {
  int step;                               // MaterialStep after the click
  std::optional<std::string_view> stamp;  // the material the row gets, if any
  bool emptiesDiameter = false;
};
MaterialClick ClickMaterialCycle(int step, int col);

}  // namespace gascalc::ui

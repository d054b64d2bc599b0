#include "MaterialCycle.h"

#include "CalcTypes.h"
#include "PipeCatalogue.h"

namespace gascalc::ui {

MaterialClick ClickMaterialCycle(int step, int col) {
  MaterialClick click{step, std::nullopt};
  if (col == ColMaterial) {
    ++click.step;
    click.emptiesDiameter = true;
  }
  if (click.step >= 1 && click.step <= 3) {
    click.stamp = MaterialNames[static_cast<std::size_t>(click.step - 1)];
    if (click.step == 3) click.step = 0;
  }
  return click;
}

}  // namespace gascalc::ui

#pragma once

#include <string_view>

namespace gascalc::testing {

// The words printed on the drawing's title block (form 3), in the order the
// DXF writes them: the changes' captions, the signers' roles, then
// «Стадия», «Лист», «Листов».
inline constexpr std::string_view kDrawingBlockCaptions[] = {
    "Изм.",  "Кол.уч.",   "Лист", "№ док.", "Подп.", "Дата",  "Разраб.",
    "Пров.", "Н. контр.", "ГИП",  "Стадия", "Лист",  "Листов"};

}  // namespace gascalc::testing

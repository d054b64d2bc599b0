#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gascalc {

// Pipe materials, compared as whole texts. The order of MaterialNames is the
// order of the material cycle in the table.
inline constexpr std::string_view MaterialPolyethylene = "полиэтилен";
inline constexpr std::string_view MaterialSteel = "сталь";
inline constexpr std::string_view MaterialUsedSteel = "б/у сталь";
inline constexpr std::array<std::string_view, 3> MaterialNames = {MaterialPolyethylene,
                                                                  MaterialSteel, MaterialUsedSteel};

// Nominal diameters of steel and used-steel pipes, mm; each is both the menu
// caption and the text written into the diameter column.
inline constexpr std::array<std::string_view, 14> SteelDiameters = {
    "25", "32", "40", "50", "65", "80", "100", "125", "150", "200", "250", "300", "350", "400"};

// The steel pipe a nominal diameter stands for: its outer diameter and wall,
// mm, and the standard that gives them. The refined method takes the inner
// diameter from here; the program's method takes column 6's number itself.
struct SteelPipe {
  int nominal;  // mm
  double outer;
  double wall;
  std::string_view standard;
};
inline constexpr std::array<SteelPipe, 14> SteelPipes = {{
    {25, 33.5, 3.2, "ГОСТ 3262-75"},
    {32, 42.3, 3.2, "ГОСТ 3262-75"},
    {40, 48.0, 3.5, "ГОСТ 3262-75"},
    {50, 57, 3.5, "ГОСТ 10704-91"},
    {65, 76, 3.5, "ГОСТ 10704-91"},
    {80, 89, 3.5, "ГОСТ 10704-91"},
    {100, 108, 4.0, "ГОСТ 10704-91"},
    {125, 133, 4.0, "ГОСТ 10704-91"},
    {150, 159, 4.5, "ГОСТ 10704-91"},
    {200, 219, 6.0, "ГОСТ 10704-91"},
    {250, 273, 7.0, "ГОСТ 10704-91"},
    {300, 325, 8.0, "ГОСТ 10704-91"},
    {350, 377, 9.0, "ГОСТ 10704-91"},
    {400, 426, 9.0, "ГОСТ 10704-91"},
}};

// The pipe of SteelPipes whose nominal diameter is nominalMm; none for any
// other number.
const SteelPipe* SteelPipeOf(double nominalMm);
// Its inner diameter, mm: the outer less two walls.
constexpr double InnerDiameter(const SteelPipe& pipe) {
  return pipe.outer - 2 * pipe.wall;
}

// Standard dimension ratios offered for polyethylene pipes.
struct SdrChoice {
  std::string_view caption;
  double sdr;
};
inline constexpr std::array<SdrChoice, 3> SdrChoices = {{
    {"для трубы SDR 9 ...", 9.0},
    {"для трубы SDR 11 ...", 11.0},
    {"для трубы SDR 17,6 ...", 17.6},
}};

// Outer diameters of polyethylene pipes, mm; the caption is the number.
inline constexpr std::array<int, 14> PeOuterDiameters = {50,  63,  75,  90,  110, 125, 140,
                                                         160, 180, 200, 225, 250, 280, 315};

// The nominal wall of each pipe, mm, by SdrChoices and then by
// PeOuterDiameters, as the standard for polyethylene gas pipes lists them
// (ISO 4065's sizes: the outer diameter over the ratio of the exact series,
// rounded up to 0,1 mm, so a few are a tenth off D/SDR rounded up).
inline constexpr std::array<std::array<double, 14>, 3> PeNominalWalls = {{
    {5.6, 7.1, 8.4, 10.1, 12.3, 14.0, 15.7, 17.9, 20.1, 22.4, 25.2, 27.9, 31.3, 35.2},  // SDR 9
    {4.6, 5.8, 6.8, 8.2, 10.0, 11.4, 12.7, 14.6, 16.4, 18.2, 20.5, 22.7, 25.4, 28.6},   // SDR 11
    {2.9, 3.6, 4.3, 5.2, 6.3, 7.1, 8.0, 9.1, 10.3, 11.4, 12.8, 14.2, 15.9, 17.9},       // SDR 17,6
}};
inline constexpr std::string_view PeStandard = "ГОСТ Р 58121.2-2018";
// The polyethylene the designation names: what gas pipes are made of.
inline constexpr std::string_view PeGrade = "ПЭ 100";

inline constexpr double NoSdrChosen = 0.0;

// Inner diameter of a polyethylene pipe of outer diameter outerMm and ratio
// sdr, as the "0.00" text that the diameter column takes. Throws CalcError
// when no SDR has been chosen (sdr is NoSdrChosen) or sdr is not positive.
std::string PeInnerDiameter(double outerMm, double sdr);

// A polyethylene pipe is picked in two steps: the SDR, then the outer
// diameter. CurrentSdr is the SDR chosen last, NoSdrChosen until the first
// choice. It belongs to the program run, not to a calculation: neither a new
// calculation nor a load resets it.
struct PeSelection {
  double CurrentSdr = NoSdrChosen;

  void ChooseSdr(const SdrChoice& choice) { CurrentSdr = choice.sdr; }
  std::string InnerDiameter(int outerMm) const { return PeInnerDiameter(outerMm, CurrentSdr); }
};

// A ratio as pipes are named by it: "11", "17,6".
std::string SdrText(double sdr);

// A polyethylene pipe of the catalogue: its outer diameter, its ratio and
// its nominal wall.
struct PePipe {
  int outer;
  const SdrChoice* ratio;
  double wall;
};
// The pipe whose inner diameter the program writes as `inner` (the text
// PeInnerDiameter makes); none for any other text. The texts are worked out
// once.
std::optional<PePipe> PeCatalogueOf(std::string_view inner);

// A pipe as drawings and lists name it, from a row's material and its
// column 6 text: «ПЭ 100 SDR 11 110×10,0» for a polyethylene pipe of the
// catalogue (found by the inner diameter the program wrote for it), «Ду50
// 57×3,5» for a steel one of SteelPipes. Any other text is the text as it
// stands, not known.
struct PipeDesignation {
  std::string text;
  std::string_view standard;  // empty when not known
  bool known = false;
};
PipeDesignation DesignationOf(std::string_view material, std::string_view diameter);

}  // namespace gascalc

/*
 * Checks the pressure calculation of one pipe segment, from the texts of a table row to the text
 * of its result, or to the error that names the row and column at fault. The first tests fix the
 * law switching, roughness, friction regimes and unit types on which segment results rest. The
 * table-driven tests after them run the program's method and then the refined one, under a
 * quadratic and a linear pressure law. Inputs and results are decimal-comma texts, so rounding and
 * marker words are part of what is compared.
 */
#include "Segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "CalcError.h"

namespace gascalc {
namespace {

const CalcParams kQuadratic{};
const CalcParams kLinear{.Law = PressureLaw::Linear};

// One object goes through all the steps, so each check depends on the law left by the step before.
// Low switches to the linear law, Medium and High to the quadratic one, and None changes nothing.
TEST(CalcParams, LimitsAndLawFollowTheCategory) {
  CalcParams params;
  EXPECT_EQ(params.Re1, 2000);
  EXPECT_EQ(params.Re2, 4000);
  EXPECT_EQ(params.Re3, 100000);
  EXPECT_EQ(params.Law, PressureLaw::Quadratic);
  params.FollowCategory(NetworkCategory::Low);
  EXPECT_EQ(params.Law, PressureLaw::Linear);
  params.FollowCategory(NetworkCategory::None);  // the last law stays
  EXPECT_EQ(params.Law, PressureLaw::Linear);
  params.FollowCategory(NetworkCategory::Medium);
  EXPECT_EQ(params.Law, PressureLaw::Quadratic);
  // Going through Low first makes the High check meaningful: the law is already quadratic here, so
  // High could do nothing and still pass.
  params.FollowCategory(NetworkCategory::Low);
  params.FollowCategory(NetworkCategory::High);
  EXPECT_EQ(params.Law, PressureLaw::Quadratic);
}

TEST(Roughness, ByExactMaterialText) {
  EXPECT_EQ(Roughness("полиэтилен").value, 0.0007);
  EXPECT_EQ(Roughness("сталь").value, 0.01);
  EXPECT_EQ(Roughness("б/у сталь").value, 0.1);
  // Matching is exact: a capital letter, a trailing blank or a doubled inner blank is enough to
  // miss a name. Every miss gives roughness 0, the same as an empty text, and raises no error.
  for (const char* other : {"", " ", "Сталь", "сталь ", "б/у  сталь", "ПЭ"}) {
    EXPECT_EQ(Roughness(other).value, 0.0) << "«" << other << "»";
  }
}

// The roughness n and diameter d are both in centimetres, because the regime choice depends on
// their ratio as well as on re.
struct FrictionCase {
  const char* regime;
  double re;
  double n;
  double d;
  double expected;  // worked out by hand from the formula of each regime
};

// Up to Re1 the factor is 64/Re, so 64/2000 = 0.032. Up to Re2 it is 0.0025·Re^0.333, whatever the
// roughness. Above Re2 the product Re·n/d decides: 22999·0.1/100 = 22.999 is still smooth,
// 4601·0.5/100 = 23.005 is rough. A product of exactly 23, as in 4600·0.5/100, belongs to neither
// branch and gives 0. Each limit Re1, Re2 and Re3 belongs to the regime below it.
TEST(FrictionFactor, EachRegimeAndItsBoundaries) {
  const FrictionCase cases[] = {
      {"laminar", 1000, 0.01, 10, 0.064},
      {"laminar at Re1", 2000, 0.01, 10, 0.032},
      {"critical above Re1", 2001, 0.01, 10, 0.0025 * 12.5694212253},
      {"critical at Re2", 4000, 0.01, 10, 0.0025 * 15.8301845197},
      {"critical even on a rough wall", 3000, 0.1, 1, 0.0025 * 14.3840564184},
      {"smooth above Re2", 4001, 0, 10, 0.3164 / 7.95320428528},
      {"smooth at Re3", 100000, 0.0007, 10, 0.3164 / 17.7827941004},
      {"smooth above Re3", 100001, 0.0007, 10, 1 / (7.46000790412 * 7.46000790412)},
      {"smooth just under 23", 22999, 0.1, 100, 0.3164 / 12.3147964637},
      {"rough", 50000, 0.1, 1, 0.11 * 0.564243611339},
      {"rough just over 23", 4601, 0.5, 100, 0.11 * 0.375018985976},
      {"exactly 23 above Re2: no formula", 4600, 0.5, 100, 0.0},
  };
  for (const auto& c : cases) {
    // The tolerance is relative, with a tiny absolute part added for the case that expects 0,
    // where the relative part vanishes.
    EXPECT_NEAR(FrictionFactor(c.re, WallRoughness{c.n}, Centimetres{c.d}, kQuadratic), c.expected,
                1e-10 * c.expected + 1e-15)
        << c.regime;
  }
}

// A roughness and a diameter, both in cm, must not change places unnoticed,
// nor go in as bare numbers; nor may a diameter be converted twice.
using FrictionFactorFn = decltype(&FrictionFactor);
// These checks run at compile time, so a broken one stops the build instead of failing a test. The
// positive check comes first: without it the negative ones would also hold for a signature that
// had changed altogether.
static_assert(
    std::is_invocable_v<FrictionFactorFn, double, WallRoughness, Centimetres, const CalcParams&>);
static_assert(
    !std::is_invocable_v<FrictionFactorFn, double, Centimetres, WallRoughness, const CalcParams&>);
static_assert(!std::is_invocable_v<FrictionFactorFn, double, double, double, const CalcParams&>);
static_assert(std::is_invocable_v<decltype(&ToCentimetres), Millimetres>);
static_assert(!std::is_invocable_v<decltype(&ToCentimetres), Centimetres>);
// A bare number must be wrapped in Millimetres by the caller, so the unit is stated at each call.
static_assert(!std::is_invocable_v<decltype(&ToCentimetres), double>);

// The texts stand in the order diameter, flow, length, start pressure, material. The start
// pressure and the result are in MPa under the quadratic law and in Pa under the linear one.
struct SegmentCase {
  const char* what;
  SegmentTexts texts;
  PressureLaw law;
  // Here the category only selects the velocity limit of the noise test: 25 m/s for High, 15 for
  // Medium, 7 for Low. With None there is no limit, so the marker never appears even when noise is
  // on.
  NetworkCategory category;
  // Turns the noise test on. A velocity strictly above the limit replaces the result with «шум»,
  // even where the gas does not arrive; a velocity equal to the limit does not. The boundary flows
  // rest on π taken as 3.14: 706.5 m³/h through 100 mm is 706.5/3600/0.00785 = 25 m/s.
  bool noise;
  // Two decimals, or a marker word. An end pressure slightly below zero still prints as 0,00 as
  // long as it rounds to zero; from about -0,005 down it becomes «нет давления». A marker word as
  // start pressure is accepted and gives no pressure at the end.
  const char* expected;
};

// Expected texts were worked out independently of this code.
TEST(CalcSegment, ResultsAndMarkers) {
  using enum NetworkCategory;
  using PressureLaw::Linear;
  using PressureLaw::Quadratic;
  // 1e200 is still a finite double, but its square overflows to infinity. With a length of 1 the
  // pressure drop is then infinite, which counts as no pressure and not as an error.
  const std::string hugeFlow = "1" + std::string(200, '0');
  // clang-format off
  const SegmentCase cases[] = {
      {"high, steel", {"50", "300", "500", "0,3", "сталь"}, Quadratic, High, false, "0,25"},
      {"high, long run", {"100", "800", "2000", "0,6", "сталь"}, Quadratic, High, false, "0,58"},
      {"medium, polyethylene", {"38,89", "40", "800", "0,25", "полиэтилен"}, Quadratic, Medium, false, "0,25"},
      {"critical regime", {"100", "1", "10", "0,3", "сталь"}, Quadratic, High, false, "0,30"},
      {"laminar, low", {"200", "1", "10000", "5", "сталь"}, Linear, Low, false, "4,92"},
      {"low, polyethylene", {"90,00", "10", "100", "500", "полиэтилен"}, Linear, Low, false, "497,78"},
      {"low, steel", {"80", "60", "300", "3000", "сталь"}, Linear, Low, false, "2609,96"},
      {"low, small flow", {"25", "2", "100", "1500", "сталь"}, Linear, Low, false, "1429,10"},
      {"unknown material is smooth", {"50", "300", "500", "0,3", "Сталь"}, Quadratic, High, false, "0,28"},
      {"zero length, quadratic", {"100", "100", "0,0", "0,6", "сталь"}, Quadratic, High, false, "0,60"},
      {"zero length, linear", {"100", "100", "0,0", "500", "сталь"}, Linear, Low, false, "500,00"},
      {"quadratic, P² below Δ", {"25", "100", "5000", "0,1", "сталь"}, Quadratic, Medium, false, "нет давления"},
      {"quadratic, P² exactly Δ", {"50", "300", "2181,849311702633", "0,3", "сталь"}, Quadratic, High, false, "нет давления"},
      {"quadratic, E just above -0,005", {"50", "300", "13", "0,0", "сталь"}, Quadratic, High, false, "0,00"},
      {"quadratic, E just below -0,005", {"50", "300", "14", "0,0", "сталь"}, Quadratic, High, false, "нет давления"},
      {"linear, E just above -0,005", {"100", "10", "1", "0,01", "сталь"}, Linear, Low, false, "0,00"},
      {"linear, E below -0,005", {"100", "10", "1", "0,005", "сталь"}, Linear, Low, false, "нет давления"},
      {"linear, negative", {"25", "50", "1000", "300", "сталь"}, Linear, Low, false, "нет давления"},
      {"no-pressure start, quadratic", {"50", "300", "500", "нет давления", "сталь"}, Quadratic, High, false, "нет давления"},
      {"noise start, linear", {"50", "300", "0,0", "шум", "сталь"}, Linear, Low, false, "нет давления"},
      {"noise start, noise on and fast", {"50", "300", "500", "шум", "сталь"}, Quadratic, High, true, "шум"},
      {"noise over a result", {"50", "300", "500", "0,3", "сталь"}, Quadratic, High, true, "шум"},
      {"noise over no pressure", {"25", "100", "5000", "0,1", "сталь"}, Quadratic, Medium, true, "шум"},
      {"noise on, no category", {"50", "300", "500", "0,3", "сталь"}, Quadratic, None, true, "0,25"},
      {"high, exactly 25 m/s", {"100", "706,5", "0,0", "0,6", "сталь"}, Quadratic, High, true, "0,60"},
      {"high, above 25 m/s", {"100", "706,50001", "0,0", "0,6", "сталь"}, Quadratic, High, true, "шум"},
      {"medium, exactly 15 m/s", {"100", "423,90000000000003", "0,0", "0,3", "сталь"}, Quadratic, Medium, true, "0,30"},
      {"medium, above 15 m/s", {"100", "423,9001", "0,0", "0,3", "сталь"}, Quadratic, Medium, true, "шум"},
      {"low, exactly 7 m/s", {"100", "197,82", "0,0", "3000", "сталь"}, Linear, Low, true, "3000,00"},
      {"low, above 7 m/s", {"100", "197,8201", "0,0", "3000", "сталь"}, Linear, Low, true, "шум"},
      {"low limit does not apply to high", {"100", "197,8201", "0,0", "0,6", "сталь"}, Quadratic, High, true, "0,60"},
      {"flow beyond any pipe, linear", {"50", hugeFlow, "1", "3000", "сталь"}, Linear, Low, false, "нет давления"},
      {"flow beyond any pipe, quadratic", {"50", hugeFlow, "1", "0,6", "сталь"}, Quadratic, High, false, "нет давления"},
  };
  // clang-format on

  for (const auto& c : cases) {
    // The method and the gas are left out, so they keep their defaults and these cases run the
    // program's method.
    const PassSettings settings{.params = {.Law = c.law}, .category = c.category, .noise = c.noise};
    EXPECT_EQ(CalcSegment(c.texts, settings, 1), c.expected) << c.what;
  }
}

// The law in force decides, not the category: a loaded low-pressure table keeps
// the linear law until another category is chosen.
TEST(CalcSegment, LawComesFromTheParameters) {
  const SegmentTexts texts{"80", "60", "300", "3000", "сталь"};
  const auto noCategory = [](const CalcParams& params) {
    return PassSettings{.params = params, .category = NetworkCategory::None, .noise = false};
  };
  // The figure equals that of the "low, steel" case above, although no category is set here.
  EXPECT_EQ(CalcSegment(texts, noCategory(kLinear), 1), "2609,96");
  // The same 3000 is now taken as MPa, and against it the drop over 300 m disappears in the two
  // printed decimals.
  EXPECT_EQ(CalcSegment(texts, noCategory(kQuadratic), 1), "3000,00");
}

struct FailureCase {
  const char* what;
  SegmentTexts texts;
  // The table column blamed: 3 flow, 4 length, 6 diameter, 7 start pressure. Column 8, the result,
  // is blamed when each text could be read but the computed figure is not a finite number.
  int col;
  const char* named;  // the text the message must quote
};

// All four numbers are read before any of them is checked for zero, which is why a bad length is
// reported ahead of a zero diameter. A lone comma reads as zero, while a decimal point or an inner
// blank makes the text unreadable.
TEST(CalcSegment, FailuresNameTheTextInReadingOrder) {
  // Four hundred nines exceed the range of a double, so the start pressure cannot be a finite
  // number. The 1e200 flow fails in another way: its square is infinite, and infinity times the
  // zero length is not a number.
  const std::string huge(400, '9');
  const std::string hugeFlow = "1" + std::string(200, '0');
  const FailureCase cases[] = {
      {"diameter first", {"x6", "x3", "x4", "x7", "сталь"}, 6, "x6"},
      {"then flow", {"50", "x3", "x4", "x7", "сталь"}, 3, "x3"},
      {"then length", {"50", "10", "x4", "x7", "сталь"}, 4, "x4"},
      {"then start pressure", {"50", "10", "10", "0.3", "сталь"}, 7, "0.3"},
      {"blank in a text", {"50", "1 0", "10", "0,3", "сталь"}, 3, "1 0"},
      {"zero diameter", {"0,0", "10", "10", "0,3", "сталь"}, 6, "0,0"},
      {"zero flow", {"50", ",", "10", "0,3", "сталь"}, 3, ","},
      {"zero flow, marker start", {"50", "0,", "10", "шум", "сталь"}, 3, "0,"},
      {"a bad length is found before a zero diameter", {"0,", "10", "x", "0,3", "сталь"}, 4, "x"},
      {"not a number: inf times zero", {"50", hugeFlow, "0,0", "3000", "сталь"}, 8, nullptr},
      {"not finite: start pressure too large", {"50", "10", "10", huge, "сталь"}, 8, nullptr},
  };
  for (const auto& c : cases) {
    // Both laws must report the same column. Noise is on as well, so the test also shows that the
    // «шум» marker does not hide an error.
    for (const auto& params : {kQuadratic, kLinear}) {
      try {
        CalcSegment(c.texts, {.params = params, .category = NetworkCategory::Low, .noise = true},
                    7);
        // Without this line a call that throws nothing would pass unnoticed, as the other checks
        // all sit in the handler.
        ADD_FAILURE() << c.what << ": no error";
      } catch (const CalcError& error) {
        EXPECT_EQ(error.Row(), 7) << c.what;
        EXPECT_EQ(error.Col(), c.col) << c.what;
        const std::string message = error.what();
        EXPECT_NE(message.find("Строка 7"), std::string::npos) << message;
        // The result-column cases have no single text to quote, so only their row and column are
        // checked.
        if (c.named) {
          EXPECT_NE(message.find(std::string("«") + c.named + "»"), std::string::npos) << message;
        }
      }
    }
  }
}

// Settings for the refined method with the default gas. The law and the category are passed
// separately because neither is derived from the other here.
PassSettings Refined(PressureLaw law, NetworkCategory category, bool noise = false) {
  return {.params = {.Law = law},
          .category = category,
          .noise = noise,
          .method = CalcMethod::Refined,
          .gas = {}};
}

// The program's method has a gas of its own: no gas entered changes a figure.
TEST(CalcSegment, ProgramMethodIgnoresTheGasAndTheCarriedStart) {
  const SegmentTexts texts{"50", "300", "500", "0,3", "сталь"};
  PassSettings settings{.params = {}, .category = NetworkCategory::High, .noise = false};
  const SegmentDetails plain = CalcSegmentDetails(texts, settings, 1);
  settings.gas = {.viscosity = 30, .density = 2};
  // Both extras differ clearly from what the method should use: another gas, and a carried start
  // of 0.2 against 0,3 in the text.
  const SegmentDetails other = CalcSegmentDetails(texts, settings, 1, GaugePressure{0.2});
  EXPECT_EQ(other.text, "0,25");
  // The unrounded pressures are compared exactly, since two decimals of text could hide a small
  // influence of the gas.
  EXPECT_EQ(other.end->value, plain.end->value);
  EXPECT_EQ(other.start->value, 0.3);
  EXPECT_EQ(other.diameter.value, 50);
  // The velocity at working pressure belongs to the refined method, so it stays empty here.
  EXPECT_FALSE(other.workingVelocity);
}

// What the refined method changes, each against the figure it must give
// when the change is missing.
TEST(CalcSegment, RefinedMethodTakesItsOwnInputs) {
  using enum NetworkCategory;
  using PressureLaw::Linear;
  using PressureLaw::Quadratic;
  struct Case {
    const char* what;
    SegmentTexts texts;
    PassSettings settings;
    // A start pressure handed over as a number, in the unit of the law. When present it is used
    // instead of the start text, so 0.2961 is not rounded to the 0,30 shown; when empty, the text
    // is read.
    std::optional<GaugePressure> carried;
    // For steel this is the inner diameter of the tabulated pipe, the outer one less two walls: 89
    // - 2·3.5 = 82 for Ду80, and 33.5 - 2·3.2 = 27.1 for Ду25. Polyethylene keeps the diameter
    // text as it is.
    double diameter;          // mm the formulas took
    // Raised for steel only: the same 38,89 in polyethylene leaves it false. The calculation still
    // goes on, with the diameter as written.
    bool diameterNotInTable;  // column 6 taken for steel
    double start;             // the start the formulas took
    // The refined method prints four decimals under the quadratic law and one under the linear
    // law, where the program's method prints two.
    const char* text;
  };
  // The texts were worked out apart from this code, from the formulas of the
  // method with these diameters and starts.
  const Case cases[] = {
      {"steel Ду80 is 89×3,5",
       {"80", "300", "500", "0,3", "сталь"},
       Refined(Quadratic, High),
       std::nullopt,
       82,
       false,
       0.3,
       "0,2962"},
      {"used steel Ду100 is 108×4",
       {"100", "800", "2000", "0,6", "б/у сталь"},
       Refined(Quadratic, High),
       std::nullopt,
       100,
       false,
       0.6,
       "0,5642"},
      {"steel Ду25 is 33,5×3,2",
       {"25", "2", "100", "1500", "сталь"},
       Refined(Linear, Low),
       std::nullopt,
       27.1,
       false,
       1500,
       "1448,5"},
      {"steel Ду38,89 is no pipe of the table",
       {"38,89", "40", "800", "0,25", "сталь"},
       Refined(Quadratic, Medium),
       std::nullopt,
       38.89,
       true,
       0.25,
       "0,2433"},
      {"polyethylene by column 6",
       {"38,89", "40", "800", "0,25", "полиэтилен"},
       Refined(Quadratic, Medium),
       std::nullopt,
       38.89,
       false,
       0.25,
       "0,2444"},
      {"a carried start wins over its text",
       {"50", "300", "500", "0,30", "сталь"},
       Refined(Quadratic, High),
       GaugePressure{0.2961},
       50,
       false,
       0.2961,
       "0,2444"},
      {"a carried start in Pa",
       {"80", "60", "300", "3000,0", "сталь"},
       Refined(Linear, Low),
       GaugePressure{2999.96},
       82,
       false,
       2999.96,
       "2573,1"},
  };
  for (const auto& c : cases) {
    const SegmentDetails details = CalcSegmentDetails(c.texts, c.settings, 1, c.carried);
    // Subtracting the walls in floating point need not give exactly 27.1, hence a tolerance here,
    // while the start is compared exactly.
    EXPECT_NEAR(details.diameter.value, c.diameter, 1e-12) << c.what;
    EXPECT_EQ(details.diameterNotInTable, c.diameterNotInTable) << c.what;
    EXPECT_EQ(details.start->value, c.start) << c.what;
    EXPECT_EQ(details.text, c.text) << c.what;
    // Noise is off in these cases, so the working velocity is filled in regardless of the noise
    // test.
    EXPECT_TRUE(details.workingVelocity) << c.what;
  }
}

// The noise test of the refined method takes the velocity at the end
// pressure, or at the start where the gas does not reach the end.
TEST(CalcSegment, RefinedNoiseTestAtWorkingPressure) {
  using enum NetworkCategory;
  using PressureLaw::Linear;
  using PressureLaw::Quadratic;
  struct Case {
    const char* what;
    SegmentTexts texts;
    PassSettings settings;
    // Gauge pressure plus 0.101325. A start of 0,3 MPa gives 0.401325; 3000 Pa is first turned
    // into 0.003 MPa and gives 0.104325. A marker start supplies no pressure, so the velocity is
    // left uncorrected.
    double pressure;  // absolute, MPa, at which the velocity is taken; 0 for normal conditions
    const char* text;
  };
  // Each case is on the other side of the limit at normal conditions.
  const Case cases[] = {
      {"35 m/s at normal conditions, 9 at 0,3 MPa",
       {"100", "1000", "0,0", "0,3", "полиэтилен"},
       Refined(Quadratic, Medium, true),
       0.401325,
       "0,3000"},
      {"35 m/s at no pressure",
       {"100", "1000", "0,0", "0,0", "полиэтилен"},
       Refined(Quadratic, Medium, true),
       0.101325,
       "шум"},
      {"no end pressure: judged at the start",
       {"25", "50", "5000", "0,3", "полиэтилен"},
       Refined(Quadratic, Medium, true),
       0.401325,
       "нет давления"},
      {"a marker start: at normal conditions",
       {"100", "1000", "10", "нет давления", "полиэтилен"},
       Refined(Quadratic, Medium, true),
       0,
       "шум"},
      {"low pressure, Pa turned into MPa",
       {"100", "200", "0,0", "3000", "полиэтилен"},
       Refined(Linear, Low, true),
       0.104325,
       "3000,0"},
      {"low pressure over the limit",
       {"50", "200", "0,0", "3000", "полиэтилен"},
       Refined(Linear, Low, true),
       0.104325,
       "шум"},
  };
  for (const auto& c : cases) {
    const SegmentDetails details = CalcSegmentDetails(c.texts, c.settings, 1);
    // Asserted, not merely expected, because the value is dereferenced below.
    ASSERT_TRUE(details.workingVelocity) << c.what;
    // Gas at higher pressure takes less room and moves more slowly. About 35.4 m/s at normal
    // conditions becomes 35.4·0.101325/0.401325 ≈ 8.9 m/s at 0,3 MPa, which is under the 15 m/s
    // limit of medium pressure.
    const double expected =
        c.pressure > 0 ? details.velocity * 0.101325 / c.pressure : details.velocity;
    EXPECT_NEAR(*details.workingVelocity, expected, 1e-9 * expected) << c.what;
    EXPECT_EQ(details.text, c.text) << c.what;
  }
}

TEST(CalcSegment, RefinedMethodRefusesAGasWithoutViscosityOrDensity) {
  const SegmentTexts texts{"50", "300", "500", "0,3", "сталь"};
  // Each gas has one bad property and one default value, so a refusal can be traced to that
  // property. Zero, negative, not-a-number and infinite values are covered.
  for (const GasProperties gas : {GasProperties{.viscosity = 0, .density = 0.78},
                                  GasProperties{.viscosity = 14.3, .density = -1},
                                  GasProperties{.viscosity = std::nan(""), .density = 0.78},
                                  GasProperties{.viscosity = 14.3, .density = HUGE_VAL}}) {
    PassSettings settings = Refined(PressureLaw::Quadratic, NetworkCategory::High);
    settings.gas = gas;
    EXPECT_THROW(CalcSegment(texts, settings, 3), CalcError) << gas.viscosity << " " << gas.density;
  }
}

TEST(CalcMethod, NamesAsTheUserReadsThem) {
  EXPECT_EQ(MethodName(CalcMethod::Program), "Методика программы");
  EXPECT_EQ(MethodName(CalcMethod::Refined), "Методика СП 42-101-2003 (уточненная)");
  // Settings built without naming a method, directly or from a category, must stay with the
  // program's method; the refined one has to be chosen explicitly.
  EXPECT_EQ(PassSettings{}.method, CalcMethod::Program);
  EXPECT_EQ(PassSettings::ForCategory(NetworkCategory::Medium, true).method, CalcMethod::Program);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(PassSettings{}.gas, (GasProperties{.viscosity = 14.3, .density = 0.78}));
}

}  // namespace
}  // namespace gascalc

#include "SchemeSamples.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace gascalc::testing {
namespace {

// Plain modulo over mt19937, whose sequence the standard fixes, so a seed
// gives the same scheme with every standard library.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(static_cast<int>(N))];
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
      std::swap(items[i], items[Below(i + 1)]);
  }

 private:
  std::mt19937 engine_;
};

constexpr std::array<const char*, 6> kPressures = {"",      "0,28",  "нет давления",
                                                   "1,234", "0,003", "0,0025 (меньше допустимого)"};
constexpr std::array<const char*, 5> kMaterials = {"Ø110×10,0", "Ø57×3,0", "Ø32×3,0", "Ø225×20,5",
                                                   "Ø25×2,3 сталь → ПЭ"};
constexpr std::array<const char*, 5> kFlows = {"", "Q=12,5 м³/ч", "Q=45,5 м³/ч", "Q=0,8 м³/ч",
                                               "Q=1250,75 м³/ч, dP=0,0012 МПа, v=11,2 м/с"};

constexpr std::array<SchemeMaterial, 4> kPipeMaterials = {
    SchemeMaterial::Polyethylene, SchemeMaterial::Steel, SchemeMaterial::UsedSteel,
    SchemeMaterial::Other};

SchemeInput Labelled(int nodes, const std::vector<std::pair<int, int>>& ends, Dice& dice) {
  SchemeInput input;
  input.nodes.resize(nodes);
  for (int n = 0; n < nodes; ++n) {
    auto& node = input.nodes[n];
    node.number = std::to_string(1 + dice.Below(99999));
    node.pressure = dice.Pick(kPressures);
    node.marked = dice.Below(10) == 0;
  }
  input.segments.reserve(ends.size());
  for (const auto& [from, to] : ends) {
    SchemeSegment segment{.from = from, .to = to, .above = "", .below = "", .marked = false};
    if (dice.Below(8) != 0) {
      segment.above = std::to_string(1 + dice.Below(9999)) + ": " + dice.Pick(kMaterials) +
                      ", L=" + std::to_string(1 + dice.Below(2000)) + " м";
    }
    segment.below = dice.Pick(kFlows);
    segment.marked = dice.Below(10) == 0;
    segment.material = dice.Pick(kPipeMaterials);
    input.segments.push_back(std::move(segment));
  }
  return input;
}

}  // namespace

SchemeInput RandomScheme(std::uint32_t seed, int segments, int roots) {
  Dice dice(seed);
  const int nodes = roots + segments;
  // Nodes come in an order in which a parent always comes before its
  // children; the indices given out are shuffled.
  std::vector<int> index(nodes);
  std::iota(index.begin(), index.end(), 0);
  dice.Shuffle(index);
  std::vector<std::pair<int, int>> ends;
  ends.reserve(segments);
  for (int k = roots; k < nodes; ++k) {
    const int kind = dice.Below(10);
    int parent = 0;
    if (kind < 4) {
      parent = k - 1;  // straight on
    } else if (kind < 7) {
      parent = dice.Below(k);
    } else {
      parent = std::max(0, k - 1 - dice.Below(10));  // a bush
    }
    ends.push_back({index[parent], index[k]});
  }
  dice.Shuffle(ends);
  SchemeInput input = Labelled(nodes, ends, dice);
  // The first root the source, the route to the last node the critical one.
  if (nodes > 0) input.nodes[index[0]].source = true;
  std::vector<int> entering(nodes, -1);
  for (std::size_t s = 0; s < input.segments.size(); ++s) {
    entering[input.segments[s].to] = static_cast<int>(s);
  }
  for (int at = nodes > 0 ? index[nodes - 1] : 0; nodes > 0 && entering[at] >= 0;) {
    auto& segment = input.segments[entering[at]];
    segment.critical = true;
    at = segment.from;
  }
  return input;
}

SchemeInput ChainScheme(int segments) {
  Dice dice(segments);
  std::vector<std::pair<int, int>> ends;
  for (int s = 0; s < segments; ++s) ends.push_back({s, s + 1});
  return Labelled(segments + 1, ends, dice);
}

SchemeInput StarScheme(int segments) {
  Dice dice(segments);
  std::vector<std::pair<int, int>> ends;
  for (int s = 0; s < segments; ++s) ends.push_back({0, s + 1});
  return Labelled(segments + 1, ends, dice);
}

double CodePointWidth(std::string_view text) {
  const auto starts = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return 0.6 * static_cast<double>(starts);
}

}  // namespace gascalc::testing

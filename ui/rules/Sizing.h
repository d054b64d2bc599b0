#pragma once

#include "CalcTypes.h"
#include "Layout.h"

namespace gascalc::ui {

// The grid and window arithmetic, in pixels at 96 dots per inch. Window
// heights and widths are outer sizes: frame, title bar and menu bar included.

inline constexpr int GridLeft = layout::Grid.x;
inline constexpr int GridTop = layout::Grid.y;
inline constexpr int RowHeight = 18;
inline constexpr int LegendHeight = layout::LegendPanel.height;
// The legend panel keeps this many pixels between its top and the bottom of
// the client area: its own 58 and the two status bars.
inline constexpr int LegendBottomGap = layout::FromBottom(layout::LegendPanel);

int ColumnWidthSum();  // 654

// FitGrid: the grid's width, 22 pixels wider for the scroll bar when crowded.
int FittedGridWidth(int gridCrowded);
// FitGrid: the height of all rows, the header row counted twice, less 15;
// 19 × rows + 3 with every row 18 high.
int FittedGridHeight(int rowCount);

// The room FitWindowToGrid and the growth test leave for the grid to grow in.
int GridRoom(int windowHeight, int gridHeight);
// FitGrid runs when the room is above this; the growth sets GridCrowded when
// it is at most this.
inline constexpr int RoomThreshold = 30;
inline bool RoomAllowsFit(int room) {
  return room > RoomThreshold;
}

// FitWindowToGrid: the window's width for a grid of the given width.
int WindowWidthForGrid(int gridWidth);

// How much taller the window must become for the legend panel to start below
// the grid: 0 when the grid's bottom is not below the panel's top.
int WindowGrowthForGrid(int gridHeight, int legendTop);

}  // namespace gascalc::ui

#pragma once

#include <QFont>

// The window's Japanese gothic face at a size given in pixels, so that text
// and layout scale together on screens that are not at 96 dots per inch.
QFont DrillFont(int pixelSize);

// Points as the layout gives them, in pixels at 96 dots per inch.
constexpr int PointsToPixels(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

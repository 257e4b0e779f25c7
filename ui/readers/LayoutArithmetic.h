// The arithmetic of layout, free of window types so that it is built and
// tested on the host under the sanitizers as well. Positions and sizes come
// from document attributes and may be anything an int holds: every sum and
// difference is taken in 64 bits and saturated back (SaturateToInt), so an
// extreme value pins an edge at the end of the coordinate range instead of
// wrapping it around.
#pragma once

#include <vector>

#include "ui/readers/AttributeValues.h"

// start + size, end - size and end - start, saturated.
int SpanEnd(int start, int size);
int SpanStart(int end, int size);
int SpanSize(int start, int end);

// Limited to minimum, then to maximum (which wins when they cross).
int LimitSize(int value, int minimum, int maximum);

// What a pos value l,t,r,b fixes for a control: its position (a negative
// edge anchors the control to the parent's far side, by the distance the
// other edge gives) and its size r - l by b - t (negative when r < l).
struct FixedPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
FixedPlacement PlacementFromPos(const IntRect& pos);

// A floating control of exactly width x height in its parent's rectangle:
// x >= 0 from the parent's left edge, x < 0 its right edge from the
// parent's right edge; likewise y with top and bottom.
IntRect FloatingRect(const IntRect& parent, int x, int y, int width, int height);

// A child of a share layout along its main axis: an estimated size of 0
// makes it flexible, any other is fixed, limited to minimum and maximum.
struct ShareChild {
    int estimated = 0;
    int minimum = 0;
    int maximum = 0;
};
struct ShareSpan {
    int start = 0;
    int size = 0;
};
// The children one after another from `start`: fixed ones at their limited
// size, flexible ones sharing what is left of `available` equally (rounded
// down, never below 0), the last flexible one taking the remainder; a
// flexible child's size is limited as well.
std::vector<ShareSpan> ShareAlong(int start, int available, const std::vector<ShareChild>& children);

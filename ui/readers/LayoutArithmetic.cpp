/*
 * Computes where controls go from plain integers. PlacementFromPos turns a pos value into an
 * offset and a size, the form FloatingRect takes to place a control in its parent, one axis at a
 * time through FloatAlong. ShareAlong divides a length among children in two passes, first
 * totalling the fixed sizes, then handing out spans.
 */
#include "ui/readers/LayoutArithmetic.h"

int SpanEnd(int start, int size) { return SaturateToInt(static_cast<long long>(start) + size); }

int SpanStart(int end, int size) { return SaturateToInt(static_cast<long long>(end) - size); }

int SpanSize(int start, int end) { return SaturateToInt(static_cast<long long>(end) - start); }

int LimitSize(int value, int minimum, int maximum) {
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return value;
}

FixedPlacement PlacementFromPos(const IntRect& pos) {
    FixedPlacement placement;
    // For l = -50 and r = -10 the offset is -10 and the width 40. In a parent from 0 to 200,
    // FloatAlong then puts the far edge at 190 and the near edge at 150.
    placement.x = pos.left >= 0 ? pos.left : pos.right;
    placement.y = pos.top >= 0 ? pos.top : pos.bottom;
    placement.width = SpanSize(pos.left, pos.right);
    placement.height = SpanSize(pos.top, pos.bottom);
    return placement;
}

namespace {

// One axis of a floating rectangle: its near and far edge.
void FloatAlong(int parentNear, int parentFar, int offset, int size, int& nearEdge, int& farEdge) {
    if (offset >= 0) {
        nearEdge = SpanEnd(parentNear, offset);
        farEdge = SpanEnd(nearEdge, size);
    } else {
        farEdge = SpanEnd(parentFar, offset);
        nearEdge = SpanStart(farEdge, size);
    }
}

}  // namespace

IntRect FloatingRect(const IntRect& parent, int x, int y, int width, int height) {
    IntRect rect;
    FloatAlong(parent.left, parent.right, x, width, rect.left, rect.right);
    FloatAlong(parent.top, parent.bottom, y, height, rect.top, rect.bottom);
    return rect;
}

std::vector<ShareSpan> ShareAlong(int start, int available, const std::vector<ShareChild>& children) {
    // Totals in 64 bits: n children of up to INT_MAX each cannot overflow them.
    long long fixedTotal = 0;
    int flexibleCount = 0;
    for (const ShareChild& child : children) {
        if (child.estimated == 0) {
            ++flexibleCount;
        } else {
            // Limited exactly as in the second pass, so that fixedStillToCome falls to 0 after the
            // last fixed child.
            fixedTotal += LimitSize(child.estimated, child.minimum, child.maximum);
        }
    }
    long long share = 0;
    if (flexibleCount > 0 && available - fixedTotal > 0) share = (available - fixedTotal) / flexibleCount;

    std::vector<ShareSpan> spans;
    spans.reserve(children.size());
    long long position = start;
    long long placed = 0;
    long long fixedStillToCome = fixedTotal;
    int flexibleSeen = 0;
    for (const ShareChild& child : children) {
        int size = 0;
        if (child.estimated == 0) {
            ++flexibleSeen;
            long long flexible = share;
            // The last flexible child absorbs what the rounding left over.
            if (flexibleSeen == flexibleCount) {
                // With 100 available, one fixed child of 30 and three flexible ones, the share is
                // 70 / 3 = 23 and the last gets 100 - 76 = 24. Because placed counts the limited
                // sizes, it also makes up for what limits added to or took from earlier children.
                flexible = available - placed - fixedStillToCome;
                if (flexible < 0) flexible = 0;
            }
            size = LimitSize(SaturateToInt(flexible), child.minimum, child.maximum);
        } else {
            size = LimitSize(child.estimated, child.minimum, child.maximum);
            fixedStillToCome -= size;
        }
        spans.push_back(ShareSpan{SaturateToInt(position), size});
        position += size;
        placed += size;
    }
    return spans;
}

#pragma once
// The example's windows: overlapping frames with shadows and titles, output
// with escapes in a scrolling window, joined lines inside a frame.
void windows_scene();

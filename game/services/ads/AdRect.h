#pragma once
// A screen rectangle for a native ad, measured against the root canvas: its width and height, its
// left and top edges, and the canvas size, all in canvas units.
struct AdRect {
    float width = 0, height = 0;
    float x = 0, y = 0;
    float canvasWidth = 0, canvasHeight = 0;
};

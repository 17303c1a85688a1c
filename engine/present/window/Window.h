#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the painters that draw the
// engine's state into it, and the speakers. Each frame the program
//   1 polls the window's events: the mouse as the finger, keys, resizes, the close button;
//   2 steps the engine;
//   3 updates the sound (volumes follow the sources);
//   4 draws: the world, then the screen canvases, then swaps (with vsync where the driver has it)
//     and waits out the rest of the frame at the target frame rate.
// It owns the window, the GL context, the painters, the text cache and the sound output.
#include <memory>
#include <string>

#include "engine/present/WindowInput.h"

struct SDL_Window;

namespace eng {

class Engine;
class SoundOutput;
class SpriteBatch;
class TextCache;
class UiPainter;
class WorldPainter;

struct WindowOptions {
    std::string title = "Skyswarm";
    int width = 0, height = 0;  // points; 0: portrait 9:16 fitted to the display
    bool resizable = true;
    bool vsync = true;
    bool sound = true;
};

class Window {
public:
    // Throws std::runtime_error with one clear line when the window, the context or the font
    // cannot be had.
    Window(Engine& engine, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds the events since the last call into the engine's input; false once the window is closed.
    bool pollEvents();
    // Draws the engine's state as it is now; swap() shows it and, when pacing, waits out the frame.
    void draw();
    void swap(bool pace = true);
    // The seconds since the last call (the frame's real length).
    double frameSeconds();
    // Writes what draw() drew last as a PNG; false with `error` when it cannot.
    bool screenshot(const std::string& file, std::string& error);

    const WindowMetrics& metrics() const { return metrics_; }
    int lastDrawCalls() const;
    int lastParts() const;

private:
    void updateMetrics();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowMetrics metrics_;
    MouseFinger finger_;
    bool vsync_ = false;
    unsigned long long lastTick_ = 0, frameStart_ = 0;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<SoundOutput> sound_;
};

}  // namespace eng

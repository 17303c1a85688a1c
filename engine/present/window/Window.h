#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the painters that draw the
// engine's state into it, and the speakers. Each frame the program
//   1 polls the window's events: the mouse as the finger, keys, resizes, focus and minimising (the
//     application pause), the close button;
//   2 steps the engine, unless the application is paused (then it idles until the next event);
//   3 updates the sound (volumes follow the sources);
//   4 draws: the world, then the screen canvases, in the portrait view (the rest of the window is
//     filled), then swaps (with vsync where the driver has it) and waits for the frame's deadline
//     at the target frame rate.
// It owns the window, the GL context, the painters, the text cache and the sound output.
#include <memory>
#include <string>

#include "engine/present/FramePacer.h"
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
    // SDL's offscreen and dummy drivers show nothing: only a screenshot, which is read back, may
    // run on them; a player without a display is told so instead of getting an unseen game.
    bool allowInvisible = false;
    // Minimised or out of focus, the game pauses (off for screenshots, which play fixed frames).
    bool pauseWhenAway = true;
};

class Window {
public:
    // Throws std::runtime_error with one clear line when the window, the context or the font
    // cannot be had.
    Window(Engine& engine, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds the events since the last call into the engine's input and its application pause;
    // false once the window is closed.
    bool pollEvents();
    // While the application is paused: waits up to `seconds` for an event, redrawing the still
    // frame unless the window is minimised.
    void idle(double seconds = 0.1);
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
    void presenceChanged(WindowPresence::Event event);
    void drawPaused();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowMetrics metrics_;
    MouseFinger finger_;
    WindowPresence presence_;
    bool pauseWhenAway_ = true;
    bool vsync_ = false;
    FramePacer pacer_;
    unsigned long long lastTick_ = 0;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<SoundOutput> sound_;
};

}  // namespace eng

/*
 * Opens the SDL window with its OpenGL context, feeds SDL's events to the engine, draws and paces
 * the frames and saves screenshots. The constructor builds the painters around one shared batch
 * and text cache, which the destructor takes down before the context they need. In a frame, draw()
 * fills the back buffer and swap() shows it and waits for the target rate; screenshot() reads that
 * buffer, so it belongs between the two. While the window is away, presence changes pause the
 * engine and sound, and idle() shows a dimmed still frame and sleeps until an event comes.
 */
#include "engine/present/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/present/window/Gl.h"
#include "engine/present/window/SoundOutput.h"
#include "engine/present/window/SpriteBatch.h"
#include "engine/present/window/TextCache.h"
#include "engine/present/window/UiPainter.h"
#include "engine/present/window/WorldPainter.h"
#include "engine/render/Haptics.h"

namespace eng {

namespace {

// Takes SDL's latest error text, so it must be called before another SDL call can replace it.
std::runtime_error sdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// What fills the window around the portrait view.
constexpr float kFill[3] = {0.07f, 0.08f, 0.11f};

// Drivers that open no window anyone can see.
bool invisibleDriver(const char* name) {
    // A null name, which SDL gives when no driver is running, becomes an empty one and matches
    // none of these.
    const std::string_view n = name ? name : "";
    return n == "offscreen" || n == "dummy" || n == "evdev";
}

// A variable that is set but empty counts as not set.
bool set(const char* variable) { return variable && *variable; }

// The counter's starting point is arbitrary; the differences between two readings are what counts.
double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

MouseEvent::Button buttonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseEvent::Button::Left;
        case SDL_BUTTON_MIDDLE: return MouseEvent::Button::Middle;
        case SDL_BUTTON_RIGHT: return MouseEvent::Button::Right;
        default: return MouseEvent::Button::Other;
    }
}

// A portrait phone's shape, as tall as most of the display allows.
void portraitSize(int& w, int& h) {
    // If the display cannot be asked, this size stands and gives a window of 518 by 921.
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = std::clamp(usable.h * 9 / 10, 320, 1280);
    w = h * 9 / 16;
}

}  // namespace

Window::Window(Engine& engine, const WindowOptions& options) : engine_(engine) {
    if (!options.allowInvisible) {
        // Without a display SDL would settle on a driver that shows nothing, after its probes for
        // one had printed their own complaints; a driver chosen by name is SDL's to try.
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        // Gives up early when neither display variable is set and no visible driver is named. With
        // a driver such as kmsdrm named, SDL may still try without a display server.
        if (!set(std::getenv("DISPLAY")) && !set(std::getenv("WAYLAND_DISPLAY")) && (!set(chosen) || invisibleDriver(chosen)))
            throw std::runtime_error("no display (DISPLAY and WAYLAND_DISPLAY are not set; xvfb-run gives one)");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw sdlError("no display (the window cannot open)");
    // SDL may have settled on an invisible driver by itself, so the choice is checked again once
    // it is known.
    if (!options.allowInvisible && invisibleDriver(SDL_GetCurrentVideoDriver())) {
        // Copied before SDL_Quit, because the name belongs to SDL.
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_Quit();
        throw std::runtime_error("no display (SDL's " + driver + " video driver shows nothing)");
    }
    pauseWhenAway_ = options.pauseWhenAway;
    if (TTF_Init() != 0) throw std::runtime_error(std::string("the text library cannot start: ") + TTF_GetError());
    std::string fontError;
    const std::string font = TextCache::findCjkFont(fontError);
    if (font.empty()) throw std::runtime_error(fontError);

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int w = options.width, h = options.height;
    // One missing dimension is enough to have both chosen, so the portrait shape holds.
    if (w <= 0 || h <= 0) portraitSize(w, h);
    // With high DPI allowed, the drawable may have more pixels than the window has units; the
    // metrics therefore keep both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) throw sdlError("the window cannot open");
    SDL_SetWindowMinimumSize(window_, 270, 480);  // below it the texts no longer read
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw sdlError("no OpenGL 3.3 context");
    // True just when vsync was asked for and the driver accepted it.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Switched off explicitly, since a driver may have it on by default.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    // These come after the context, which their GL calls need, and the batch and the cache come
    // before the two painters that hold references to them.
    texts_ = std::make_unique<TextCache>(font);
    batch_ = std::make_unique<SpriteBatch>();
    world_ = std::make_unique<WorldPainter>(*batch_, *texts_);
    // An engine without content gets an empty sprite table and no picture folder.
    Content* content = engine.content();
    ui_ = std::make_unique<UiPainter>(*batch_, *texts_, content ? SpriteTable::load(*content) : SpriteTable{},
                                      content ? content->root() / "sprites" : std::filesystem::path{});
    if (options.sound) sound_ = std::make_unique<SoundOutput>(engine);
    // A desktop has no vibration motor: each pattern is a log line (seen with --log-level info).
    engine.module<Haptics>().setDevice([](HapticPattern p) { spdlog::info("haptic: {}", hapticName(p)); });
    // Gives the engine the window's size before the first frame.
    updateMetrics();
    lastTick_ = SDL_GetPerformanceCounter();
}

Window::~Window() {
    // Users go before what they use: the painters before the batch and the texts they refer to,
    // all of them before the context, and the font before TTF_Quit.
    sound_.reset();
    ui_.reset();
    world_.reset();
    batch_.reset();
    texts_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
}

// Mouse events come in window units while drawing uses drawable pixels. At a display scale of 2, a
// window of 540 by 960 has a drawable of 1080 by 1920.
void Window::updateMetrics() {
    SDL_GetWindowSize(window_, &metrics_.width, &metrics_.height);
    SDL_GL_GetDrawableSize(window_, &metrics_.drawableWidth, &metrics_.drawableHeight);
    applyWindowSize(engine_, metrics_);
}

bool Window::pollEvents() {
    Input& input = engine_.module<Input>();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The queue is still emptied after a quit, so the events behind it are handled before
            // false is returned.
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: updateMetrics(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release of a held button may go to another window, so the finger is
                        // told of the loss itself, whether or not the game pauses when away.
                        finger_.feed(input, metrics_, {MouseEvent::Kind::FocusLost, MouseEvent::Button::Left, 0, 0});
                        presenceChanged(WindowPresence::Event::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: presenceChanged(WindowPresence::Event::FocusGained); break;
                    case SDL_WINDOWEVENT_MINIMIZED: presenceChanged(WindowPresence::Event::Minimised); break;
                    case SDL_WINDOWEVENT_HIDDEN: presenceChanged(WindowPresence::Event::Hidden); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: presenceChanged(WindowPresence::Event::Restored); break;
                    case SDL_WINDOWEVENT_SHOWN: presenceChanged(WindowPresence::Event::Shown); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                finger_.feed(input, metrics_,
                             {down ? MouseEvent::Kind::ButtonDown : MouseEvent::Kind::ButtonUp, buttonOf(e.button.button),
                              static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                // Held outside the window, the finger still follows the mouse.
                SDL_CaptureMouse(finger_.held() ? SDL_TRUE : SDL_FALSE);
                break;
            }
            case SDL_MOUSEMOTION:
                finger_.feed(input, metrics_,
                             {MouseEvent::Kind::Motion, MouseEvent::Button::Left, static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y)});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system repeats a held key; the engine gets one press and one release.
                if (e.key.repeat) break;
                // SDL gives an empty name for a key it does not know, and such keys are dropped.
                if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
                    input.feedKey(name, e.type == SDL_KEYDOWN);
                break;
            default: break;
        }
    }
    return open;
}

void Window::presenceChanged(WindowPresence::Event event) {
    // With pausing switched off the event is not even fed, so presence_ stays in its starting
    // state. Otherwise the rest runs just when feed() returns true.
    if (!pauseWhenAway_ || !presence_.feed(event)) return;
    const bool paused = presence_.paused();
    engine_.setApplicationPaused(paused);
    if (sound_) sound_->setPaused(paused);
    if (!paused) {  // the time away is no frame of the game's
        // Called for its side effect: it moves lastTick_ to now. Without it, ten seconds away
        // would reach the game as one frame of ten seconds.
        frameSeconds();
        pacer_.restart();
    }
}

void Window::idle(double seconds) {
    if (presence_.drawing()) {
        draw();
        drawPaused();
        SDL_GL_SwapWindow(window_);
    }
    // With a null event SDL waits but leaves the event in the queue for pollEvents(). The wait
    // ends early when one arrives and is at most one second.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(seconds, 0.0, 1.0) * 1000));
}

// The still frame, dimmed, says why it stands still.
void Window::drawPaused() {
    // Runs after draw(), which leaves the viewport on the portrait view and the scissor test off,
    // so (0, 0) is the view's own corner.
    const PixelArea v = metrics_.view();
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_->begin(glm::ortho(0.0f, w, 0.0f, h));
    batch_->setTexture(0);
    batch_->rect(0, 0, w, h, {0, 0, 0, 0.45f});
    // A twentieth of the view's height, at least 16: a view 960 high gets a size of 48.
    if (const TextCache::Texture* t = texts_->get("已暂停", std::max(16, v.height / 20), 0, TextCache::Align::Center)) {
        batch_->setTexture(t->id);
        batch_->rect(std::round((w - t->width) / 2), std::round((h - t->height) / 2), static_cast<float>(t->width),
                     static_cast<float>(t->height), {1, 1, 1, 1}, {0, 1, 1, 0});
    }
    batch_->flush();
    batch_->setTexture(0);
}

void Window::draw() {
    if (sound_) sound_->update();
    const PixelArea v = metrics_.view();
    // glClear obeys the scissor box but not the viewport. The test must be off for the fill colour
    // to reach the whole window, and is then used to limit the black to the view.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, metrics_.drawableWidth, metrics_.drawableHeight);
    glDisable(GL_CULL_FACE);  // the mirror into OpenGL's space turns every winding
    glClearColor(kFill[0], kFill[1], kFill[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    world_->draw(engine_, v.width, v.height);
    ui_->draw(engine_, v);
    // Ends the frame for the cache after both painters have asked for their texts.
    texts_->endFrame();
}

void Window::swap(bool pace) {
    SDL_GL_SwapWindow(window_);
    if (!pace) {
        // Without pacing the old deadlines mean nothing, so the next paced frame starts afresh.
        pacer_.restart();
        return;
    }
    // Vsync paces the frames where the driver has it; the deadline keeps the target rate either way.
    const double until = pacer_.deadline(seconds(), engine_.targetFrameRate);
    // Sleeps a little short of the deadline, as SDL_Delay may overshoot: with 10.5 ms left it asks
    // for 9. In the last 2 ms it just yields and looks at the clock again.
    for (double left = until - seconds(); left > 0; left = until - seconds())
        SDL_Delay(left > 0.002 ? static_cast<Uint32>(left * 1000) - 1 : 0);
}

// Each call starts the next interval, so a second call within a frame would take time away from
// the first caller's next reading.
double Window::frameSeconds() {
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double s = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    return s;
}

bool Window::screenshot(const std::string& file, std::string& error) {
    const int w = metrics_.drawableWidth, h = metrics_.drawableHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    // GL pads rows to 4 bytes by default. A row of 270 pixels is 810 bytes and would be written as
    // 812, running past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // After a swap the back buffer's contents are undefined, so this has to come before it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // The target offset uses the surface's pitch, because SDL may pad its rows while the buffer
    // read from GL has none.
    for (int y = 0; y < h; ++y)  // OpenGL's rows start at the bottom
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * w * 3], static_cast<size_t>(w) * 3,
                    static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

// This and the count below come from the world painter and are 0 while there is none.
int Window::lastDrawCalls() const { return world_ ? world_->lastDrawCalls() : 0; }
int Window::lastParts() const { return world_ ? world_->lastParts() : 0; }

}  // namespace eng

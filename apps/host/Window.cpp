/*
 * Opens an SDL window for the library to draw in and turns mouse, wheel and keyboard input into
 * touches, keys and text. AwaitFrame drives it: it follows a changed screen size, handles events
 * until the next frame is due, then moves the wheel's pinch on by one step. A held mouse button
 * and the pinch use the same finger numbers, so _heldButton and _pinch keep them from touching at
 * once. Once OnEvent has heard a previewer's step count, arrow and Return presses are offered to
 * the previewer first.
 */
#include "host/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace QudaHostApp {
namespace {

// Half the distance between two fingers, in pixels: 40 sets them 80 apart.
constexpr float PAN_REACH = 40;
constexpr float PINCH_START_REACH = 100;
// The factor compounds: three notches spread the fingers to 1.15 * 1.15 * 1.15, about 1.52 times
// their distance.
constexpr float PINCH_PER_NOTCH = 1.15f;
/// A notch is spread over several frames, as fingers would move.
constexpr float NOTCHES_PER_FRAME = 0.34f;

/// The library's name for a key, where it is not SDL's without its spaces.
std::string KeyName(SDL_Keycode key) {
    static const std::map<SDL_Keycode, std::string> NAMES = {
        {SDLK_LEFT, "LeftArrow"},       {SDLK_RIGHT, "RightArrow"},  {SDLK_UP, "UpArrow"},
        {SDLK_DOWN, "DownArrow"},       {SDLK_LCTRL, "LeftControl"}, {SDLK_RCTRL, "RightControl"},
        {SDLK_MINUS, "Minus"},          {SDLK_PLUS, "Plus"},         {SDLK_EQUALS, "Equals"},
        {SDLK_COMMA, "Comma"},          {SDLK_PERIOD, "Period"},     {SDLK_KP_PLUS, "KeypadPlus"},
        {SDLK_KP_MINUS, "KeypadMinus"},
    };
    if (const auto named = NAMES.find(key); named != NAMES.end()) return named->second;
    std::string name = SDL_GetKeyName(key);
    std::erase(name, ' ');
    // SDL calls the digit key plain "7", which becomes "Alpha7"; "Left Shift" only loses its
    // space.
    return key >= SDLK_0 && key <= SDLK_9 ? "Alpha" + name : name;
}

Point At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

/// Two windows side by side, a phone's and a tablet's, tell which is which.
std::string TitleFor(const QudaDevice& device) {
    std::string name = device.name ? device.name : "device";
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return "Quda on the " + name;
}

} // namespace

// Fingers 0 and 1 lie level with each other. A left button's touch is finger 0 too, so a pair must
// lift before that touch begins.
void Window::FingerPair::Touch(QudaTouchPhase phase) const {
    quda_touch(phase, 0, Center.X - Reach, Center.Y);
    quda_touch(phase, 1, Center.X + Reach, Center.Y);
}

Window::Window(const QudaDevice& device, std::optional<Point> at)
    : _size(device.width, device.height), _title(TitleFor(device)) {
    // The library draws on the native window itself, which it can under X and its Wayland bridge.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // The click that brings the window to the front also arrives as a button event, so it touches
    // at once.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        const int x = at ? static_cast<int>(at->X) : SDL_WINDOWPOS_CENTERED;
        const int y = at ? static_cast<int>(at->Y) : SDL_WINDOWPOS_CENTERED;
        _window = SDL_CreateWindow(_title.c_str(), x, y, device.width, device.height, SDL_WINDOW_RESIZABLE);
    }
    // _window is still null whether SDL_Init or SDL_CreateWindow failed, so one check serves both.
    if (!_window) throw HostError(fmt::format("cannot open a window ({}); try --headless", SDL_GetError()));
}

// The graphics driver goes on using the connection to the display until the process ends, so SDL is not shut down.
Window::~Window() { SDL_DestroyWindow(_window); }

void Window::Describe(QudaHost& host) const {
    SDL_SysWMinfo info;
    // SDL fills the structure in by the version it finds there, so this must come before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw HostError("the window is not an X window; try --headless");
    host.native_display = info.info.x11.display;
    host.native_window = info.info.x11.window;
    host.use_sound_card = true;
}

double Window::AwaitFrame() {
    using namespace std::chrono;
    FollowScreenSize();
    const Clock::time_point due = _lastFrame + microseconds(1s) / quda_target_frame_rate();
    SDL_Event event;
    // The time left shrinks with each event. Once the frame is due it is 0, which still takes
    // events already queued but waits for none.
    while (SDL_WaitEventTimeout(&event, std::max<int>(0, duration_cast<milliseconds>(due - Clock::now()).count())))
        Handle(event);
    ContinuePinch();

    const Clock::time_point now = Clock::now();
    return duration<double>(now - std::exchange(_lastFrame, now)).count();
}

/// When the library turns the screen, the window turns with it, about its top left corner, and then moves back onto
/// the display where it would reach past an edge: a phone's window that opened sideways in the display's middle ran
/// off its bottom once stood upright.
void Window::FollowScreenSize() {
    std::pair<int, int> size;
    quda_screen_size(&size.first, &size.second);
    // OnWindowEvent also stores the size that a user drags the window to, so the library reporting
    // that same size back resizes nothing.
    if (std::exchange(_size, size) == size) return;
    SDL_SetWindowSize(_window, size.first, size.second);
    SDL_Rect room;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &room) != 0) return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    // In a room 1920 wide from 0, a window 400 wide at 1700 moves to 1520. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp forbids: a window wider than the
    // room goes to its left edge.
    const int fitX = std::clamp(x, room.x, std::max(room.x, room.x + room.w - size.first));
    const int fitY = std::clamp(y, room.y, std::max(room.y, room.y + room.h - size.second));
    if (fitX != x || fitY != y) SDL_SetWindowPosition(_window, fitX, fitY);
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: _wasClosed = true; break;
    case SDL_WINDOWEVENT: OnWindowEvent(event); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, At(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION: OnMotion(At(event.motion.x, event.motion.y)); break;
    case SDL_MOUSEWHEEL:
        if (!_heldButton) _pendingNotches += event.wheel.preciseY;
        break;
    case SDL_KEYDOWN:
        // The previewer is asked before repeats are dropped, so a held arrow key goes on stepping.
        if (!SteerPreviewer(event.key.keysym.sym) && !event.key.repeat) OnKey(event.key.keysym.sym, true);
        break;
    case SDL_KEYUP: OnKey(event.key.keysym.sym, false); break;
    case SDL_TEXTINPUT: quda_type(event.text.text); break;
    default: break;
    }
}

void Window::OnWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        _size = {event.window.data1, event.window.data2};
        return quda_resize(_size.first, _size.second);
    case SDL_WINDOWEVENT_MINIMIZED: return quda_set_paused(true);
    case SDL_WINDOWEVENT_RESTORED: return quda_set_paused(false);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return quda_set_focused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return quda_set_focused(false);
    default: return;
    }
}

void Window::OnButton(int button, bool isDown, Point position) {
    if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT) return;
    // A press counts only while no button is held, and a release only from the held one: a right
    // click during a left drag touches nothing.
    if (isDown ? _heldButton != 0 : _heldButton != button) return;
    // The pinch lifts before the button's own fingers come down, and its remaining notches are
    // dropped, or the next ContinuePinch would start it again under the held button.
    if (_pinch) std::exchange(_pinch, std::nullopt)->Touch(QUDA_TOUCH_UP);
    _pendingNotches = 0;

    _heldButton = isDown ? button : 0;
    const QudaTouchPhase phase = isDown ? QUDA_TOUCH_DOWN : QUDA_TOUCH_UP;
    if (button == SDL_BUTTON_LEFT)
        quda_touch(phase, 0, position.X, position.Y);
    else
        FingerPair{position, PAN_REACH}.Touch(phase);
}

void Window::OnMotion(Point position) {
    _cursor = position;
    if (_heldButton == SDL_BUTTON_LEFT) quda_touch(QUDA_TOUCH_MOVE, 0, position.X, position.Y);
    if (_heldButton == SDL_BUTTON_RIGHT) FingerPair{position, PAN_REACH}.Touch(QUDA_TOUCH_MOVE);
}

// Takes one step a frame: down, moves, then up. One notch moves by 0.34, 0.34 and the remaining
// 0.32, taking Reach from 100 to 115, and the fingers lift in the frame after.
void Window::ContinuePinch() {
    if (_pendingNotches == 0) {
        if (_pinch) std::exchange(_pinch, std::nullopt)->Touch(QUDA_TOUCH_UP);
    } else if (!_pinch) {
        _pinch = {_cursor, PINCH_START_REACH};
        _pinch->Touch(QUDA_TOUCH_DOWN);
    } else {
        // A quarter of what is left is taken when that is more, so a long spin catches up: 8
        // notches begin with a step of 2, then 1.5. The last step subtracts the remainder from
        // itself, which gives the exact 0 that ends the pinch.
        const float limit = std::max(NOTCHES_PER_FRAME, std::abs(_pendingNotches) / 4);
        const float notches = std::clamp(_pendingNotches, -limit, limit);
        _pendingNotches -= notches;
        _pinch->Reach *= std::pow(PINCH_PER_NOTCH, notches);
        _pinch->Touch(QUDA_TOUCH_MOVE);
    }
}

void Window::OnKey(int key, bool isDown) { quda_key(KeyName(key).c_str(), isDown); }

void Window::OnEvent(const BridgeEvent& event) {
    if (event.Name == "OnModelPreviewerStepIndex") _previewerStep = event.Number;
    if (event.Name != "OnModelPreviewerStepCount") return;
    // The previewer opens at its last step. Holding a count is also what switches SteerPreviewer
    // on.
    _previewerStepCount = _previewerStep = event.Number;
    const std::string hint = _title + ": the arrow keys step through the model, and Return starts building";
    SDL_SetWindowTitle(_window, hint.c_str());
}

// True means that the library took the key's command; otherwise Handle passes the press on as an
// ordinary key.
bool Window::SteerPreviewer(int key) {
    if (!_previewerStepCount) return false;
    if (key == SDLK_RETURN) {
        _previewerStepCount.reset();
        SDL_SetWindowTitle(_window, _title.c_str());
        return quda_send("OnStartBuildingFromModelPreviewer", nullptr);
    }
    if (key != SDLK_LEFT && key != SDLK_RIGHT) return false;
    // With a count of 12 the steps run from 0 to 12, and an arrow at either end sends the same
    // step again. The max keeps the range valid for a negative count.
    _previewerStep = std::clamp(_previewerStep + (key == SDLK_RIGHT ? 1 : -1), 0, std::max(0, *_previewerStepCount));
    return quda_send("OnSetModelPreviewerDragValue", std::to_string(_previewerStep).c_str());
}

} // namespace QudaHostApp

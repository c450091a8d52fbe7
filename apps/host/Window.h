#pragma once

#include "host/driver/Driver.h"

#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace QudaHostApp {

/// Shows the library as a device's screen, and turns the mouse into its fingers.
class Window final : public Surface {
public:
    /// Centred on the screen, unless it is told where its top left corner goes.
    explicit Window(const QudaDevice& device, std::optional<Point> at = std::nullopt);
    Window(const Window&) = delete;
    ~Window() override;

    void Describe(QudaHost& host) const override;
    double AwaitFrame() override;
    /// Follows the previewer, whose slider and start button are the host's: here, the arrow keys and Return.
    void OnEvent(const BridgeEvent& event);
    bool WasClosed() const { return _wasClosed; }

private:
    using Clock = std::chrono::steady_clock;

    /// Two fingers side by side.
    struct FingerPair {
        Point Center;
        float Reach = 0;

        void Touch(QudaTouchPhase phase) const;
    };

    void Handle(const SDL_Event& event);
    void OnWindowEvent(const SDL_Event& event);
    void OnButton(int button, bool isDown, Point position);
    void OnMotion(Point position);
    void OnKey(int key, bool isDown);
    bool SteerPreviewer(int key);
    void ContinuePinch();
    void FollowScreenSize();

    SDL_Window* _window = nullptr;
    Clock::time_point _lastFrame = Clock::now();
    bool _wasClosed = false;
    std::pair<int, int> _size;
    /// Names the device, as the two windows of a party stand side by side.
    std::string _title;

    Point _cursor;
    /// The mouse button that is acting as fingers, or 0.
    int _heldButton = 0;
    std::optional<FingerPair> _pinch;
    /// Notches of the wheel that the pinch has yet to follow.
    float _pendingNotches = 0;

    std::optional<int> _previewerStepCount;
    int _previewerStep = 0;
};

} // namespace QudaHostApp

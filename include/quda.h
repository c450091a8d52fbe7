/* The C interface of libquda.so; docs/bridge.md describes the conversation.
 *
 * The library has no thread of its own. The thread that calls quda_load is its main thread: make every other call
 * there, except those marked "any thread". Events arrive there too, inside quda_load, a frame or quda_unload, and
 * a handler may make only the "any thread" calls.
 *
 * Texts are UTF-8. Positions are pixels from the top left of the surface. No call throws: one that fails says so in
 * an error line, which reaches the host as OnVexelLog, or standard error while the library is not loaded.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUDA_API __attribute__((visibility("default")))

/* Loading */

/* Pixels along each edge that a cut-out or a system bar covers. */
typedef struct QudaInsets {
    int top, right, bottom, left;
} QudaInsets;

typedef struct QudaDevice {
    const char* name;
    const char* model;
    const char* identifier;
    int memory_megabytes;
    /* The surface as the device is held now. */
    int width, height;
    /* Pixels per point, and per inch. */
    float density, dpi;
    int refresh_rate;
    QudaInsets portrait_insets, landscape_insets;
} QudaDevice;

/* One event with its arguments, of which those that it lacks are null. Valid only during the call. */
typedef struct QudaEvent {
    const char* name;
    const char* text;
    const char* second_text;
    const int* number;
} QudaEvent;

typedef struct QudaRect {
    int x, y, width, height;
} QudaRect;

/* Tells the host's voice access which buttons it can name. Called as events are; give all three or none. */
typedef struct QudaVoiceAccess {
    void (*register_node)(void* context, int handle, const char* label, QudaRect frame);
    void (*update_frame)(void* context, int handle, QudaRect frame);
    void (*unregister_node)(void* context, int handle);
} QudaVoiceAccess;

typedef struct QudaHost {
    QudaDevice device;
    /* In EGL's native types. With no window the screen is drawn only for quda_save_screenshot. */
    void* native_display;
    uintptr_t native_window;
    /* Where preferences and caches are kept; null for the user's standard folders. */
    const char* data_folder;
    /* Content that the host ships; may be null. */
    const char* streaming_folder;
    /* A JSON object that is laid over share/quda/settings.json; may be null. */
    const char* settings_json;
    /* Without it, sound is mixed but not played. */
    bool use_sound_card;
    void (*on_event)(void* context, const QudaEvent* event);
    QudaVoiceAccess voice_access;
    void* context;
} QudaHost;

/* Typical devices, held in landscape, for hosts that run on neither. */
QUDA_API QudaDevice quda_simulated_phone(void);
QUDA_API QudaDevice quda_simulated_tablet(void);

/* Run frames until OnVexelLoaded before sending a command. The library may be loaded again after quda_unload. */
QUDA_API bool quda_load(const QudaHost* host);
/* Ends a running experience without its exit events, and lets go of the window. */
QUDA_API void quda_unload(void);

/* Frames */

QUDA_API void quda_run_frame(void);
/* How many frames a second the library needs at the moment. */
QUDA_API int quda_target_frame_rate(void);
/* Runs a frame that lasts this long whatever time has passed, and detaches the library from the machine's clock for
 * good. While a download or a worker is busy, such frames are no faster than real time. */
QUDA_API void quda_run_simulated_frame(double seconds);

/* Commands
 *
 *   OnStartVanillaExperience     launch JSON         OnLoginComplete                        login JSON
 *   OnStartVarnelExperience      launch JSON         OnDeviceBarelySupportedPopupExited
 *   OnRequestExperienceExit                          OnDeviceBarelySupportedPopupContinued
 *   OnCancelLoading                                  OnDeviceNotSupportedPopupExited
 *   OnSetCurrentOrientation      orientation name    OnStartBuildingFromModelPreviewer
 *   OnSetUrlPassed               "true" or "false"   OnSetModelPreviewerDragValue           decimal integer
 *   OnSaveToPhotoLibraryHandled  "true" or "false"
 *
 * Events; the argument is `text` unless it says otherwise
 *
 *   OnVexelLog                    line; number: 1 to 3     OnShowLoadingScreen                   JSON
 *   OnVexelLoaded                                          OnHideLoadingScreen                   JSON
 *   OnVexelUnloaded                                        OnSetLoadingScreenProductId           JSON
 *   OnExitQuda                    JSON                     OnLoadingError                        JSON
 *   OnExperienceExitEnd                                    OnOpenUrl                             JSON
 *   OnExperienceStart                                      OnSavePhotoToLibrary                  JSON
 *   OnSkuLoaded                   product number           OnLogin
 *   OnUpgradeRequiredEvent                                 OnShowDeviceBarelySupportedPopup
 *   OnTrackingEvent               JSON; second_text: JSON  OnShowDeviceNotSupportedPopup
 *   OnUserSettingsUpdated         JSON                     OnModelPreviewerStartBuildingClicked
 *   OnOrientationChangeRequested  orientation names        OnModelPreviewerStartCameraAnimation
 *   OnSkuProgressUpdated          JSON                     OnModelPreviewerStepIndex             number
 *   OnVNSkuProgressUpdated        JSON                     OnModelPreviewerStepCount             number
 *   OnLoadingProgress             JSON
 */

/* Any thread. Commands run in order at the start of the next frame. False, with no error line, for an unknown command
 * or an argument of the wrong kind. */
QUDA_API bool quda_send(const char* command, const char* argument);
/* Any thread. */
QUDA_API bool quda_is_command(const char* name);
QUDA_API bool quda_is_event(const char* name);

/* Input and the device */

typedef enum QudaTouchPhase { QUDA_TOUCH_DOWN, QUDA_TOUCH_MOVE, QUDA_TOUCH_UP, QUDA_TOUCH_CANCEL } QudaTouchPhase;

/* Any thread. Fingers are numbered from 0. */
QUDA_API void quda_touch(QudaTouchPhase phase, int finger, float x, float y);
/* Any thread. Names are such as "A", "Alpha1", "Space", "LeftArrow" and "Escape", which is also the back key, in any
 * letter case. False for an unknown one. */
QUDA_API bool quda_key(const char* name, bool is_down);
/* Any thread. Text that the user typed, in UTF-8; the text field that has focus takes it at the next frame. */
QUDA_API void quda_type(const char* text);
/* A hardware keyboard's key, as "usage/modifiers/characters", for a host that has no name for it. */
QUDA_API void quda_external_key(const char* report, bool is_down);
QUDA_API void quda_resize(int width, int height);
/* The library turns the screen when an experience needs it turned. */
QUDA_API void quda_screen_size(int* width, int* height);
QUDA_API void quda_set_safe_insets(QudaInsets insets);
QUDA_API void quda_set_paused(bool is_paused);
QUDA_API void quda_set_focused(bool is_focused);
/* From 0 to 1. */
QUDA_API void quda_set_battery_level(float level);
/* Any thread. What the accelerometer reads, in units of g along the screen's axes as it stands upright: x to the
 * right, y up and z out of the screen. (0, -1, 0) until the host says otherwise; it takes effect at the next frame. */
QUDA_API void quda_set_acceleration(float x, float y, float z);
/* Lets go of what is kept in memory only to make the next start faster. Does nothing during an experience. */
QUDA_API void quda_trim_memory(void);

/* Accessibility */

typedef struct QudaScreenReaderNode {
    /* Valid until the next frame. */
    const char* label;
    QudaRect frame;
    bool is_enabled;
} QudaScreenReaderNode;

/* Any thread. The user has named a button. */
QUDA_API void quda_activate_voice_node(int handle);
QUDA_API void quda_set_screen_reader(bool is_on);
/* What the screen reader can read out now, in order from 0; false past the last. */
QUDA_API bool quda_screen_reader_node(int index, QudaScreenReaderNode* node);
QUDA_API void quda_activate_screen_reader_node(int index);

/* Looking in: what a host's scripts and tests may ask of the screen */

/* The first object of that name, or at a path such as "TopPanel/Back", that a touch would reach, and whose button, if
   it has one, would hear the tap now: the middle of the part of it that the screen shows. */
QUDA_API bool quda_find_object(const char* path, float* x, float* y);
/* Whether such an object is active, within reach or not. */
QUDA_API bool quda_has_object(const char* path);
/* How an active object of that name stands on the screen: the index-th of them in the scene's order. */
typedef struct QudaDrawnObject {
    /* Around its rectangle, in pixels from the top left. */
    float x, y, width, height;
    /* Its own picture's alpha, with its tint and the groups around it. */
    float opacity;
    /* With count_pixels: of the pixels that it and what lies in it would draw over a bare screen, the share that the
     * screen shows as they would be drawn there, from 0 to 1. Counting draws the screen three times. */
    float seen;
} QudaDrawnObject;
QUDA_API bool quda_drawn_object(const char* path, int index, bool count_pixels, QudaDrawnObject* drawn);
/* The names of the buttons that a touch would reach now, one a line; valid until the next call. */
QUDA_API const char* quda_tappable_names(void);
/* The texts that the active objects of that name, and what lies in them, show, one a line in the scene's order; valid
 * until the next call. */
QUDA_API const char* quda_object_words(const char* path);
/* Draws the screen and writes it as a PNG file. */
QUDA_API bool quda_save_screenshot(const char* path);
/* One "kind: count" line for each class of live object, and for tasks, tweens and GL resources. After an exit and
 * quda_trim_memory it reads as before the start. Valid until the next call. */
QUDA_API const char* quda_live_counts(void);

/* Developer tools */

/* Starts a batch export instead of an experience: the settings file <streaming
 * folder>/ScreenshotParameters/<name>.json, adjusted by option words such as "exportforaudio archive", walks every step
 * of one path and writes pictures and records into "Screenshoter" beside data_folder. The run then marks its settings
 * file processed, and the experience exits as usual. False, with an error line, when there is no such file or it has
 * been run already. */
QUDA_API bool quda_start_exporter(const char* settings_name, const char* option_words);

#ifdef __cplusplus
}
#endif

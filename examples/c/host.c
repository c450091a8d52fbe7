/* The smallest host: it opens a product, keeps the progress that comes back, and leaves again.
 * Arguments: a data folder, and a JSON object of settings such as {"origins": {...}}; both may be left out. */
#include <quda.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <threads.h>
#include <time.h>

static const char* awaited;
static bool heard;
static char* progress;

static void OnEvent(void* context, const QudaEvent* event) {
    (void)context;
    if (strcmp(event->name, "OnVexelLog") == 0 && *event->number == 3) fprintf(stderr, "%s\n", event->text);
    /* The latest record is the user's progress: hand it back in the next launch, as "qudaProgress". */
    if (strcmp(event->name, "OnSkuProgressUpdated") == 0) {
        free(progress);
        progress = strdup(event->text);
    }
    if (awaited && strcmp(event->name, awaited) == 0) heard = true;
}

/* Runs frames at the rate that the library asks for, until it sends the event or a minute has passed. */
static bool RunUntil(const char* event) {
    awaited = event;
    heard = false;
    for (const time_t end = time(NULL) + 60; !heard && time(NULL) < end;) {
        quda_run_frame();
        thrd_sleep(&(struct timespec){.tv_nsec = 1000000000 / quda_target_frame_rate()}, NULL);
    }
    return heard;
}

int main(int argc, char** argv) {
    const QudaHost host = {
        .device = quda_simulated_phone(),
        .data_folder = argc > 1 ? argv[1] : NULL,
        .settings_json = argc > 2 ? argv[2] : NULL,
        .on_event = OnEvent,
    };
    if (!quda_load(&host) || !RunUntil("OnVexelLoaded")) return 1;

    quda_send("OnStartVanillaExperience", "{\"productNumber\": \"900101\", \"locale\": \"en-gb\"}");
    const bool started = RunUntil("OnExperienceStart");
    quda_send("OnRequestExperienceExit", NULL);
    const bool ended = RunUntil("OnExperienceExitEnd");
    quda_unload();

    printf("started: %d, ended: %d, progress: %s\n", started, ended, progress ? progress : "none");
    free(progress);
    return started && ended ? 0 : 1;
}

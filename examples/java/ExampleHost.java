import com.tavovexelintegration.AndroidBridge;
import com.tavovexelintegration.VexelPlayer;

/** The smallest Java host: it opens a product, keeps the progress that comes back, and leaves again. */
public final class ExampleHost {
    private static String awaited;
    private static boolean heard;
    private static String progress;

    /** Arguments: a data folder, and a JSON object of settings such as {"origins": {...}}. */
    public static void main(String[] arguments) throws InterruptedException {
        AndroidBridge.listener = (event, values) -> {
            if (event.equals("OnVexelLog") && values[1].equals(3)) System.err.println(values[0]);
            // The latest record is the user's progress: hand it back in the next launch, as "qudaProgress".
            if (event.equals("OnSkuProgressUpdated")) progress = (String) values[0];
            if (event.equals(awaited)) heard = true;
        };
        // No window here, so nothing is shown: an app passes its surface's ANativeWindow.
        if (!VexelPlayer.load(0, 1260, 588, 1.5f, 230, 60, 4096, arguments[0], arguments[1])) System.exit(1);
        runUntil("OnVexelLoaded");

        AndroidBridge.commands.OnStartVanillaExperience("{\"productNumber\": \"900101\", \"locale\": \"en-gb\"}");
        runUntil("OnExperienceStart");
        AndroidBridge.commands.OnRequestExperienceExit();
        runUntil("OnExperienceExitEnd");
        VexelPlayer.unload();
        System.out.println("progress: " + progress);
    }

    /** Runs frames at the rate that the library asks for, on the thread that loaded it, until it sends the event. */
    private static void runUntil(String event) throws InterruptedException {
        awaited = event;
        heard = false;
        for (long end = System.nanoTime() + 60_000_000_000L; !heard; ) {
            if (System.nanoTime() > end) throw new IllegalStateException("No " + event + " within a minute");
            VexelPlayer.runFrame();
            Thread.sleep(1000 / VexelPlayer.targetFrameRate());
        }
    }
}

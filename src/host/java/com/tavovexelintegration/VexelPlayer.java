package com.tavovexelintegration;

/**
 * Runs the library for a Java host. Each method is the call of the same name in quda.h, under the same rules: the
 * thread that loads is the main thread, and only touches, keys, typed text, the accelerometer and commands
 * may come from another.
 */
public final class VexelPlayer {
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_MOVE = 1;
    public static final int TOUCH_UP = 2;
    public static final int TOUCH_CANCEL = 3;

    static {
        System.loadLibrary("quda");
    }

    private VexelPlayer() {}

    /** Makes the host's AndroidBridge and hands it the callbacks. With no window, nothing is shown or played. */
    public static native boolean load(long nativeWindow, int width, int height, float density, float dpi,
            int refreshRate, int memoryMegabytes, String dataFolder, String settingsJson);
    public static native void unload();
    public static native void runFrame();
    public static native int targetFrameRate();
    public static native void touch(int phase, int finger, float x, float y);
    public static native void key(String name, boolean isDown);
    public static native void type(String text);
    public static native void resize(int width, int height);
    public static native void setPaused(boolean isPaused);
    public static native void setFocused(boolean isFocused);
    public static native void setBatteryLevel(float level);
    /** In units of g; may come from any thread, as a sensor's readings do. */
    public static native void setAcceleration(float x, float y, float z);

    static native void send(String command, String argument);
}

package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public interface WindowManager {
    default WindowMetrics getCurrentWindowMetrics() { return null; }

    class LayoutParams {
        public static final int LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES = 1;
        public static final int LAYOUT_IN_DISPLAY_CUTOUT_MODE_ALWAYS = 3;
        public int layoutInDisplayCutoutMode;
    }
}

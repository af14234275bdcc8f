package android.content.res;

import android.util.DisplayMetrics;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class Resources {
    public DisplayMetrics getDisplayMetrics() { return null; }
}

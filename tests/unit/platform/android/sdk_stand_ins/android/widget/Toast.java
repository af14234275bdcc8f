package android.widget;

import android.content.Context;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class Toast {
    public static final int LENGTH_SHORT = 0;
    public static final int LENGTH_LONG = 1;
    public static Toast makeText(Context context, CharSequence text, int duration) { return null; }
    public void show() {}
    public void cancel() {}
}

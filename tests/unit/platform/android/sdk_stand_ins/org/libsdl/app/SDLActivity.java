package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

// A stand-in with the signatures of SDL 2.26's activity (android-project in SDL's release archive) that
// the game's activity uses, so that it compiles here.
public class SDLActivity extends Activity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {}
    @Override
    protected void onDestroy() {}
    protected String[] getLibraries() { return new String[0]; }
    public static native void onNativeKeyDown(int keycode);
    public static native void onNativeKeyUp(int keycode);
}

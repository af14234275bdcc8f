package com.emberlift;

import android.app.Activity;
import android.os.Bundle;

import org.libsdl.app.SDLActivity;

// SDL's activity, plus the static field through which the game's Java bridge reaches the running
// activity ("currentActivity").
public class EmberliftActivity extends SDLActivity {
    public static Activity currentActivity;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    @Override
    protected String[] getLibraries() {
        // SDL2 is linked into libmain.so; the C++ runtime is shared.
        return new String[] {"c++_shared", "main"};
    }
}

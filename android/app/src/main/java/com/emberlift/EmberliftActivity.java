package com.emberlift;

import android.app.Activity;
import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.KeyEvent;
import android.view.RoundedCorner;
import android.view.WindowInsets;
import android.view.WindowManager;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import org.libsdl.app.SDLActivity;

import java.util.Locale;

// SDL's activity, plus what the game needs of it: the static field through which the game's Java
// bridge reaches the running activity ("currentActivity"), drawing into the display's cut-out areas
// with the display's safe area for the game to read ("GetSafeInsets"), and the back key under
// predictive back.
public class EmberliftActivity extends SDLActivity {
    public static Activity currentActivity;

    private OnBackInvokedCallback backCallback;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
        // Fullscreen landscape reaches into the notch's side; the game keeps its controls clear of it.
        if (Build.VERSION.SDK_INT >= 28) {
            WindowManager.LayoutParams attributes = getWindow().getAttributes();
            attributes.layoutInDisplayCutoutMode = Build.VERSION.SDK_INT >= 30
                    ? WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_ALWAYS
                    : WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            getWindow().setAttributes(attributes);
        }
        // The manifest opts in to predictive back, so from Android 13 on no back key event reaches SDL:
        // the callback hands the game the key SDL would have sent (pause, close a card, the quit dialog).
        if (Build.VERSION.SDK_INT >= 33) {
            backCallback = () -> {
                SDLActivity.onNativeKeyDown(KeyEvent.KEYCODE_BACK);
                SDLActivity.onNativeKeyUp(KeyEvent.KEYCODE_BACK);
            };
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                    OnBackInvokedDispatcher.PRIORITY_DEFAULT, backCallback);
        }
    }

    @Override
    protected void onDestroy() {
        if (Build.VERSION.SDK_INT >= 33 && backCallback != null)
            getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backCallback);
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    @Override
    protected String[] getLibraries() {
        // SDL2 is linked into libmain.so; the C++ runtime is shared.
        return new String[] {"c++_shared", "main"};
    }

    // "left,top,right,bottom": how far in from each edge, in pixels, the display's cut-outs and rounded
    // corners reach. Called from the game's thread whenever the window or the display turns or
    // changes; the window metrics are the current ones whatever thread asks.
    public static String GetSafeInsets(Activity activity) {
        int left = 0, top = 0, right = 0, bottom = 0;
        WindowInsets insets = null;
        if (activity != null && Build.VERSION.SDK_INT >= 30)
            insets = activity.getWindowManager().getCurrentWindowMetrics().getWindowInsets();
        else if (activity != null && Build.VERSION.SDK_INT >= 28)
            insets = activity.getWindow().getDecorView().getRootWindowInsets();
        DisplayCutout cutout = insets != null ? insets.getDisplayCutout() : null;
        if (cutout != null) {
            left = cutout.getSafeInsetLeft();
            top = cutout.getSafeInsetTop();
            right = cutout.getSafeInsetRight();
            bottom = cutout.getSafeInsetBottom();
        }
        if (insets != null && Build.VERSION.SDK_INT >= 31) {
            // A control clear of a corner's arc at 45 degrees is clear of all of it: 1 - 1/sqrt(2) of
            // the radius in from both edges.
            int[][] corners = {
                {RoundedCorner.POSITION_TOP_LEFT, 1, 1, 0, 0},
                {RoundedCorner.POSITION_TOP_RIGHT, 0, 1, 1, 0},
                {RoundedCorner.POSITION_BOTTOM_RIGHT, 0, 0, 1, 1},
                {RoundedCorner.POSITION_BOTTOM_LEFT, 1, 0, 0, 1},
            };
            for (int[] c : corners) {
                RoundedCorner corner = insets.getRoundedCorner(c[0]);
                if (corner == null) continue;
                int clear = (int) Math.ceil(corner.getRadius() * (1 - Math.sqrt(0.5)));
                if (c[1] == 1) left = Math.max(left, clear);
                if (c[2] == 1) top = Math.max(top, clear);
                if (c[3] == 1) right = Math.max(right, clear);
                if (c[4] == 1) bottom = Math.max(bottom, clear);
            }
        }
        return String.format(Locale.ROOT, "%d,%d,%d,%d", left, top, right, bottom);
    }
}

package android.app;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.Resources;
import android.os.Bundle;
import android.view.Window;
import android.view.WindowManager;
import android.window.OnBackInvokedDispatcher;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public Window getWindow() { return null; }
    public WindowManager getWindowManager() { return null; }
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return null; }
    public PackageManager getPackageManager() { return null; }
    public Resources getResources() { return null; }
    public final void runOnUiThread(Runnable action) {}
}

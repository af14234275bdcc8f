package com.tolv.PackageLister;

import android.app.Activity;
import android.content.pm.PackageInfo;
import android.util.DisplayMetrics;
import android.widget.Toast;

import java.util.List;

// The platform-side class the game calls through its Java bridge: installed packages by prefix, the
// screen's density and short pop-up messages.
public final class PackageLister {
    private static Toast toast;

    private PackageLister() {}

    // Every installed package whose name starts with `prefix`, each followed by ",".
    public static String GetPackageList(Activity activity, String prefix) {
        StringBuilder list = new StringBuilder();
        List<PackageInfo> packages = activity.getPackageManager().getInstalledPackages(0);
        for (PackageInfo p : packages)
            if (p.packageName.startsWith(prefix)) list.append(p.packageName).append(',');
        return list.toString();
    }

    public static int GetDensity(Activity activity) {
        DisplayMetrics metrics = activity.getResources().getDisplayMetrics();
        return metrics.densityDpi;
    }

    // `duration` is in seconds; Android offers a short and a long pop-up, so longer than 2 s is long.
    public static void DisplayToast(final Activity activity, final String text, final int duration) {
        if (activity == null) return;
        activity.runOnUiThread(() -> {
            if (toast != null) toast.cancel();
            toast = Toast.makeText(activity, text, duration > 2 ? Toast.LENGTH_LONG : Toast.LENGTH_SHORT);
            toast.show();
        });
    }

    public static void ForceEndToast() {
        final Toast shown = toast;
        if (shown != null) shown.cancel();
        toast = null;
    }
}

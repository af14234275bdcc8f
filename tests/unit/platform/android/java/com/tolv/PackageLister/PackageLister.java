package com.tolv.PackageLister;

// Stands in for the platform-side class of the Android layer: the same four static methods with the
// same argument orders, answering from a fixed list of installed packages.
public final class PackageLister {
    private static final String[] installed = {"com.quillmoor.a1", "org.other.app", "com.quillmoor.b2"};
    private static String toast = "";

    private PackageLister() {}

    public static String GetPackageList(Object activity, String prefix) {
        // What a device refusing the query does: the bridge must survive it.
        if (prefix.equals("!")) throw new SecurityException("query refused");
        StringBuilder list = new StringBuilder();
        for (String p : installed)
            if (p.startsWith(prefix)) list.append(p).append(',');
        return list.toString();
    }

    public static int GetDensity(Object activity) {
        return 420;
    }

    public static void DisplayToast(Object activity, String text, int duration) {
        toast = text + "/" + duration + "/" + (activity != null);
    }

    public static void ForceEndToast() {
        toast = "";
    }

    // For the tests: the pop-up message now shown.
    public static String ShownToast() {
        return toast;
    }
}

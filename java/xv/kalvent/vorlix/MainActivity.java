// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix;

/** The sample activity's native greeting, as a plain class outside Android. */
public class MainActivity {
    static {
        System.loadLibrary("vorlix");
    }

    /** A constant greeting from the native library. */
    public native String stringFromJNI();

    public static void main(String[] args) {
        System.out.println(new MainActivity().stringFromJNI());
    }
}

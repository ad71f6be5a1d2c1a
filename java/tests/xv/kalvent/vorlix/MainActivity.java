// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix;

/**
 * The Java side of the library's sample export {@code stringFromJNI}, for the tests only: the
 * jar ships no such class, the library keeps the export.
 */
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

// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * The keep rules in the jar's META-INF/proguard/ against what the JNI sources reach by name:
 * every class of the library that native code names, every member it looks up (GetMethodID,
 * GetFieldID and their static forms) and every native method it exports must be kept, so that
 * a new lookup without a rule fails here and not in a minified app. Run with the jni/ source
 * folder and the jar; exits 1 when any check failed.
 */
public final class KeepRulesTest {
    private static final String OURS = "xv/kalvent/";

    /** A member a rule keeps: a name and its JNI descriptor, or every native method. */
    private static final class Kept {
        final String name;
        final String descriptor; // null for "native <methods>"

        Kept(String name, String descriptor) {
            this.name = name;
            this.descriptor = descriptor;
        }
    }

    /** One -keep… rule: a class name (or a package pattern ending in "**") and its members. */
    private static final class Rule {
        final String classPattern; // binary name with '/', e.g. xv/kalvent/x/A$B
        final List<Kept> members = new ArrayList<>();

        Rule(String classPattern) {
            this.classPattern = classPattern;
        }

        boolean covers(String className) {
            if (classPattern.endsWith("**")) {
                return className.startsWith(classPattern.substring(0, classPattern.length() - 2));
            }
            return classPattern.equals(className);
        }

        boolean keeps(String name, String descriptor, boolean isNative) {
            for (Kept k : members) {
                if (k.descriptor == null ? isNative : k.name.equals(name) && k.descriptor.equals(descriptor)) {
                    return true;
                }
            }
            return false;
        }
    }

    private static final class Lookup {
        final String file;
        final String name;
        final String descriptor;

        Lookup(String file, String name, String descriptor) {
            this.file = file;
            this.name = name;
            this.descriptor = descriptor;
        }

        @Override
        public String toString() {
            return file + ": " + name + " " + descriptor;
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: KeepRulesTest JNI_SOURCE_DIR JAR");
            System.exit(2);
        }
        Path jniDir = Path.of(args[0]);
        Path jar = Path.of(args[1]);
        List<Rule> rules = readRules(jar);
        Set<String> jarClasses = jarClasses(jar);
        Set<String> named = new LinkedHashSet<>();
        Set<String> platform = new LinkedHashSet<>();
        List<Lookup> lookups = new ArrayList<>();
        List<String[]> exports = new ArrayList<>();
        scanSources(jniDir, named, platform, lookups, exports);

        run("the JNI sources name classes and look members up", () -> {
            check(!rules.isEmpty(), "the jar has keep rules under META-INF/proguard/");
            check(named.contains("xv/kalvent/zelbarcodereader/Result"), "FindClass of Result found in the sources");
            check(lookups.size() >= 3, "lookups found in the sources: " + lookups);
            check(exports.size() >= 4, "Java_ exports found in the sources: " + exports.size());
        });
        run("every class native code names is kept", () -> {
            for (String c : named) {
                check(jarClasses.contains(c), c + " is named in jni/ but is not in the jar");
                check(rules.stream().anyMatch(r -> r.covers(c) && !r.classPattern.endsWith("**")),
                        c + " has no -keep rule of its own");
            }
        });
        run("every member native code looks up is kept", () -> {
            for (Lookup l : lookups) {
                boolean found = false;
                for (String c : named) {
                    if (!declares(c, l.name, l.descriptor)) continue;
                    found = true;
                    check(rules.stream().anyMatch(r -> r.covers(c) && r.keeps(l.name, l.descriptor, false)),
                            l + " of " + c + " has no keep rule");
                }
                if (!found) {
                    // only classes of the platform (java/lang exceptions), which no app build renames
                    found = platform.stream().anyMatch(c -> declares(c, l.name, l.descriptor));
                }
                check(found, l + ": no class named in jni/ declares it");
            }
        });
        run("every native method and export is kept", () -> {
            for (String c : jarClasses) {
                for (Method m : load(c).getDeclaredMethods()) {
                    if (!Modifier.isNative(m.getModifiers())) continue;
                    check(rules.stream().anyMatch(r -> r.covers(c) && r.keeps(m.getName(), descriptor(m), true)),
                            "native " + c + "." + m.getName() + " has no keep rule");
                }
            }
            for (String[] e : exports) {
                String c = e[0], method = e[1];
                if (!jarClasses.contains(c)) continue; // the sample export, whose class the app declares
                boolean declared = false;
                for (Method m : load(c).getDeclaredMethods()) {
                    declared |= m.getName().equals(method) && Modifier.isNative(m.getModifiers());
                }
                check(declared, "export for " + c + "." + method + " has no native method");
            }
        });
        run("every rule names a real member", () -> {
            for (Rule r : rules) {
                if (r.classPattern.endsWith("**")) continue;
                check(jarClasses.contains(r.classPattern), "rule for a class not in the jar: " + r.classPattern);
                if (!jarClasses.contains(r.classPattern)) continue;
                for (Kept k : r.members) {
                    if (k.descriptor == null) continue;
                    check(declares(r.classPattern, k.name, k.descriptor),
                            "rule keeps " + r.classPattern + " " + k.name + " " + k.descriptor + ", which it lacks");
                }
            }
        });
        finish();
    }

    // --- the JNI sources ---

    private static final Pattern CLASS_LITERAL = Pattern.compile("\"((?:xv|java)/[A-Za-z0-9_/$]+)\"");
    private static final Pattern LOOKUP = Pattern.compile(
            "Get(?:Static)?(?:Method|Field)ID\\s*\\([^;]*?,\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\"\\s*\\)");
    private static final Pattern EXPORT = Pattern.compile("\\bJava_([A-Za-z0-9_]+)\\s*\\(");

    private static void scanSources(Path dir, Set<String> named, Set<String> platform, List<Lookup> lookups,
            List<String[]> exports) throws IOException {
        List<Path> files;
        try (Stream<Path> s = Files.walk(dir)) {
            files = s.filter(p -> p.toString().endsWith(".cpp") || p.toString().endsWith(".h")).sorted()
                    .collect(java.util.stream.Collectors.toList());
        }
        for (Path file : files) {
            String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
            String where = dir.relativize(file).toString();
            Matcher m = CLASS_LITERAL.matcher(text);
            while (m.find()) (m.group(1).startsWith(OURS) ? named : platform).add(m.group(1));
            m = LOOKUP.matcher(text);
            while (m.find()) lookups.add(new Lookup(where, m.group(1), m.group(2)));
            m = EXPORT.matcher(text);
            while (m.find()) {
                String[] e = unmangle(m.group(1));
                if (e != null) exports.add(e);
            }
        }
    }

    /** "xv_kalvent_a_B_00024C_native_1read" to {"xv/kalvent/a/B$C", "native_read"}. */
    private static String[] unmangle(String mangled) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < mangled.length(); ++i) {
            char c = mangled.charAt(i);
            if (c != '_') {
                out.append(c);
            } else if (i + 1 < mangled.length() && mangled.charAt(i + 1) == '1') {
                out.append('\u0001'); // an underscore of the name
                ++i;
            } else if (i + 5 < mangled.length() && mangled.charAt(i + 1) == '0') {
                out.append((char) Integer.parseInt(mangled.substring(i + 2, i + 6), 16));
                i += 5;
            } else {
                out.append('/');
            }
        }
        String s = out.toString();
        int cut = s.lastIndexOf('/');
        if (cut < 0) return null;
        return new String[] {s.substring(0, cut).replace('\u0001', '_'), s.substring(cut + 1).replace('\u0001', '_')};
    }

    // --- the jar ---

    private static Set<String> jarClasses(Path jar) throws IOException {
        Set<String> out = new LinkedHashSet<>();
        try (JarFile j = new JarFile(jar.toFile())) {
            for (Enumeration<JarEntry> e = j.entries(); e.hasMoreElements(); ) {
                String n = e.nextElement().getName();
                if (n.endsWith(".class")) out.add(n.substring(0, n.length() - 6));
            }
        }
        return out;
    }

    private static List<Rule> readRules(Path jar) throws IOException {
        List<Rule> rules = new ArrayList<>();
        try (JarFile j = new JarFile(jar.toFile())) {
            for (Enumeration<JarEntry> e = j.entries(); e.hasMoreElements(); ) {
                JarEntry entry = e.nextElement();
                if (!entry.getName().startsWith("META-INF/proguard/") || entry.isDirectory()) continue;
                try (InputStream in = j.getInputStream(entry)) {
                    rules.addAll(parseRules(new String(in.readAllBytes(), StandardCharsets.UTF_8)));
                }
            }
        }
        return rules;
    }

    private static final Pattern RULE = Pattern.compile(
            "-keep[a-z,]*\\s+(?:[a-z,]+\\s+)*?(?:class|interface|enum)\\s+([A-Za-z0-9_.$*]+)\\s*\\{([^}]*)\\}");
    private static final Pattern MEMBER = Pattern.compile(
            "(?:(?:public|private|protected|static|final|native|volatile|transient)\\s+)*"
                    + "(?:([A-Za-z0-9_.$\\[\\]]+)\\s+)?(<init>|<methods>|[A-Za-z0-9_$]+)\\s*(\\(([^)]*)\\))?");

    private static List<Rule> parseRules(String text) {
        text = text.replaceAll("#[^\n]*", "");
        List<Rule> rules = new ArrayList<>();
        Matcher m = RULE.matcher(text);
        while (m.find()) {
            Rule r = new Rule(m.group(1).replace('.', '/'));
            for (String member : m.group(2).split(";")) {
                member = member.trim();
                if (member.isEmpty()) continue;
                Matcher mm = MEMBER.matcher(member);
                check(mm.matches(), "rule member parses: " + member);
                if (!mm.matches()) continue;
                if (mm.group(2).equals("<methods>")) {
                    check(member.startsWith("native"), "only native <methods> is understood: " + member);
                    r.members.add(new Kept("*", null));
                } else if (mm.group(3) == null) {
                    r.members.add(new Kept(mm.group(2), type(mm.group(1))));
                } else {
                    StringBuilder d = new StringBuilder("(");
                    for (String p : mm.group(4).split(",")) {
                        if (!p.trim().isEmpty()) d.append(type(p.trim()));
                    }
                    d.append(')').append(mm.group(2).equals("<init>") ? "V" : type(mm.group(1)));
                    r.members.add(new Kept(mm.group(2), d.toString()));
                }
            }
            rules.add(r);
        }
        return rules;
    }

    /** A Java type as a rule writes it ("int[]", "java.lang.String") as a JNI descriptor. */
    private static String type(String t) {
        if (t.endsWith("[]")) return "[" + type(t.substring(0, t.length() - 2));
        switch (t) {
            case "boolean": return "Z";
            case "byte": return "B";
            case "char": return "C";
            case "short": return "S";
            case "int": return "I";
            case "long": return "J";
            case "float": return "F";
            case "double": return "D";
            case "void": return "V";
            default: return "L" + t.replace('.', '/') + ";";
        }
    }

    // --- reflection, without initialising the classes ---

    private static Class<?> load(String binaryName) {
        try {
            return Class.forName(binaryName.replace('/', '.'), false, KeepRulesTest.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new AssertionError("no class " + binaryName, e);
        }
    }

    private static String descriptor(Class<?> c) {
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c.isPrimitive()) return type(c.getName());
        return "L" + c.getName().replace('.', '/') + ";";
    }

    private static String descriptor(Executable e) {
        StringBuilder d = new StringBuilder("(");
        for (Class<?> p : e.getParameterTypes()) d.append(descriptor(p));
        d.append(')');
        d.append(e instanceof Method ? descriptor(((Method) e).getReturnType()) : "V");
        return d.toString();
    }

    private static boolean declares(String className, String name, String desc) {
        Class<?> c = load(className);
        if (name.equals("<init>")) {
            for (Constructor<?> k : c.getDeclaredConstructors()) if (descriptor(k).equals(desc)) return true;
            return false;
        }
        for (Method m : c.getDeclaredMethods()) if (m.getName().equals(name) && descriptor(m).equals(desc)) return true;
        for (Field f : c.getDeclaredFields()) if (f.getName().equals(name) && descriptor(f.getType()).equals(desc)) return true;
        return false;
    }
}

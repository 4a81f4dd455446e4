// Level 25 through the real binary: --source, the class list of each kind
// of declaration and its order, and every clause of the main rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_harness.h"

namespace {

// One file at level 25, one mode: the exact standard output expected
// (without the line's newline, which the runner adds to a line).
struct level25_case {
  const char* name;
  std::string source;
  std::string expected;
  const char* file = "T.java";
};

void run_level25_cases(const char* mode,
                       const std::vector<level25_case>& cases) {
  for (const level25_case& lc : cases) {
    std::string expected = lc.expected;
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    cli_case c{lc.name, {{lc.file, lc.source}}, {"--source", "25", mode},
               expected, "", 0};
    c.args.push_back(lc.file);
    run_cli_case(c);
  }
}

TEST(Level25, SourceOption) {
  const std::string source = "class A { enum E {} }";
  const std::string bad_tail =
      "' (give 1.1, or a release from 5 to 25)\n";
  run_cli_cases({
      {"1.1 is the default: enum is a name there, the parse stops",
       {{"A.java", source}}, {"--list-class", "A.java"}, "A \n", "", 0},
      {"25", {{"A.java", source}}, {"--source", "25", "--list-class", "A.java"},
       "A E \n", "", 0},
      {"=8", {{"A.java", source}}, {"--source=8", "--list-class", "A.java"},
       "A E \n", "", 0},
      {"the last one wins", {{"A.java", source}},
       {"--source", "21", "--source", "1.1", "--list-class", "A.java"}, "A \n",
       "", 0},
      {"4 is no release of the language", {{"A.java", source}},
       {"--source", "4", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `4" + bad_tail, 1},
      {"26 is not one yet", {}, {"--source=26", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `26" + bad_tail, 1},
      {"1.5 to 1.8 are the releases 5 to 8", {{"A.java", source}},
       {"--source", "1.5", "--list-class", "A.java", "--source=1.8"},
       "A E \n", "", 0},
      {"1.8 as the last one", {{"A.java", source}},
       {"--source", "1.1", "--source", "1.8", "--list-class", "A.java"},
       "A E \n", "", 0},
      {"but not 1.4", {}, {"--source", "1.4", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `1.4" + bad_tail, 1},
      {"nor 1.9", {}, {"--source", "1.9", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `1.9" + bad_tail, 1},
      {"nor 1.80", {}, {"--source", "1.80", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `1.80" + bad_tail, 1},
      {"the operand is the next argument", {{"A.java", source}},
       {"--source", "--list-class", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `--list-class" + bad_tail, 1},
  });
}

TEST(Level25, EveryKindInTheOrderOfTheirHeaders) {
  run_level25_cases("--list-class", {
      {"kinds: interfaces and annotations after their bodies",
       "package p; @interface Ann { class InAnn {} } sealed interface S "
       "permits R, E { record InS() {} } record R<T>(T t, int... r) implements S "
       "{ R { } } enum E implements S { A { class InConstant {} }, B; "
       "enum Inner {} } non-sealed class N {}",
       "p.InAnn p.Ann p.InS p.S p.R p.E p.InConstant p.Inner p.N \n"},
      {"local and anonymous bodies, lambdas and switches",
       "class O { void m() { record L(int a) {} Runnable r = () -> { "
       "interface InLambda {} }; Object o = new Object() { class InAnon {} }; "
       "switch (1) { case 1 -> { enum InRule {} } default -> {} } "
       "int k = switch (2) { case 2: class InGroup {} yield 2; default: "
       "yield 0; }; } }",
       "O L InLambda InAnon InRule InGroup \n"},
      {"generics, annotations and patterns do not stop the parse",
       "class G<K extends Comparable<? super K>> { Map<K, List<Map<K, V>>> m; "
       "<T> @Nullable T f(Object o) { if (o instanceof Point(var x, int y) && "
       "x > y) {} return switch (o) { case String s when s.isEmpty() -> null; "
       "case Integer i -> (T) (Supplier<List<String>>) ArrayList<String>::new;"
       " case null, default -> null; }; } } class After {}",
       "G After \n"},
      {"a compact source file: the implicit class where the first member "
       "begins",
       "import java.util.*; class Before {} void main() { class InMain {} } "
       "class AfterMain {} int x = 1;",
       "Before Script InMain AfterMain \n", "dir/Script.java"},
      {"a module declaration lists nothing",
       "import a.b; @Deprecated open module m.n { requires transitive x; "
       "exports p to q, r; uses S; provides S with T; }",
       "", "module-info.java"},
      {"a package declaration alone lists nothing",
       "@Deprecated package p.q; import x.y;", "", "package-info.java"},
      {"an unknown construct costs one member, not the file",
       "class A { int x = ; void m() { } } class B {}", "A B \n"},
  });
}

TEST(Level25, TheMainRule) {
  run_level25_cases("--print-main", {
      {"the declaring type, not the type listed last",
       "package p; class A { class B {} static void main(String[] a) {} }",
       "p.A "},
      {"an instance main in a class without constructors",
       "class A { void main() {} }", "A"},
      {"a constructor with parameters only",
       "class A { A(int x) {} void main() {} }", ""},
      {"a no-parameter constructor declared after the method",
       "class A { A(int x) {} void main() {} A() {} }", "A"},
      {"a private no-parameter constructor",
       "class A { private A() {} void main() {} }", ""},
      {"an abstract class", "abstract class A { void main() {} }", ""},
      {"an inner class needs static",
       "class O { O(int x) {} class I { void main() {} } "
       "static class S { void main() {} } }",
       "S"},
      {"a member of an interface is static",
       "interface O { class I { void main() {} } }", "I"},
      {"a private member class has a private default constructor",
       "class O { O(int x) {} private static class P { void main() {} } }", ""},
      {"a record with components needs a declared no-parameter constructor",
       "record R(int a) { void main() {} } record S(int a) { S() { this(1); } "
       "void main() {} }",
       "S"},
      {"a record without components", "record R() { void main() {} }", "R"},
      {"a compact constructor takes the components",
       "record R(int a) { R { } void main() {} }", ""},
      {"an enum or interface needs static",
       "enum E { A; void main() {} } interface I { default void main() {} } "
       "interface J { static void main() {} }",
       "J"},
      {"a local class never", "class O { O(int x) {} void m() { class L { "
       "static void main(String[] a) {} } } }", ""},
      {"an anonymous class never, its named members may",
       "class O { O(int x) {} Object o = new Object() { void main() {} "
       "static class In { static void main(String[] a) {} } }; }",
       "In"},
      {"an annotation interface never",
       "@interface A { class C { static void main(String[] a) {} } }", "C"},
      {"parameters: String..., java.lang.String[], brackets after the name",
       "class A { A(int x) {} static void main(int[] a) {} } class B { "
       "static void main(final java.lang.String... a) {} }",
       "B"},
      {"brackets after the name",
       "class A { A(int x) {} static void main(String a[][]) {} } class B { "
       "static void main(@X String a[]) {} }",
       "B"},
      {"two parameters never, a receiver parameter is none",
       "class A { static void main(String[] a, int b) {} } class B { "
       "void main(B this) {} }",
       "B"},
      {"private, abstract, native, without body, not void",
       "abstract class A { A(int x) {} private static void main() {} "
       "public abstract void main(String[] a); static native void main(); "
       "static int main(String... a) { return 0; } } class B { "
       "static void main() {} }",
       "B"},
      {"the implicit class of a compact file always qualifies",
       "record R(int x) { void main() {} } void main() {}", "Run", "Run.java"},
      {"a top-level type of a compact file needs static",
       "class A { void main() {} } static int x;", "", "Run.java"},
      {"a generic static main with throws",
       "class A { public static <T> void main(String[] a) throws Exception {}"
       " }",
       "A"},
  });
}

}  // namespace

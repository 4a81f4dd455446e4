// Level 25 through the real binary: --source, the class list of each kind
// of declaration and its order, identifiers that go on over controls, and
// every clause of the main rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_harness.h"

namespace {

// One file at level 25, one mode: the exact standard output expected
// (without the line's newline, which the runner adds to a line).
struct level25_case {
  const char* name;
  // Held as a string with its own length because some sources contain a NUL byte and others are
  // put together at run time.
  std::string source;
  // An empty text means that nothing at all is printed, not an empty line. The blank after the
  // last name of a list is part of the output and has to be written here.
  std::string expected;
  const char* file = "T.java";
};

// `piece` n times, joined by `glue`.
std::string repeat(const std::string& piece, int n, const std::string& glue = "") {
  // The glue goes in front of each piece but the first, so ("1", 3, ", ") gives "1, 1, 1", with
  // nothing at either end. A count of zero gives an empty string.
  std::string out;
  for (int i = 0; i < n; ++i) out += (i == 0 ? "" : glue) + piece;
  return out;
}

// Every case run through here must succeed without a message: the error text is fixed as empty and
// the exit status as 0. Cases that expect a warning or an error have to spell out a full cli_case
// instead.
void run_level25_cases(const char* mode,
                       const std::vector<level25_case>& cases) {
  for (const level25_case& lc : cases) {
    std::string expected = lc.expected;
    // Empty output must stay empty, since a newline added there would demand a blank line. A text
    // that already ends in a newline is left alone, so "A Z " and "A Z \n" mean the same in the
    // tables below.
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    // The same name serves for the file that is set up and, added next, for the last argument, so
    // the two cannot drift apart. The mode follows the level, giving for example --source 25
    // --list-class T.java.
    cli_case c{lc.name, {{lc.file, lc.source}}, {"--source", "25", mode},
               expected, "", 0};
    c.args.push_back(lc.file);
    run_cli_case(c);
  }
}

// The last --source on the command line decides, even when it stands after the file name, and both
// spellings, with a blank or with =, count alike. An operand that is no known release ends the run
// with status 1 and no list.
TEST(Level25, SourceOption) {
  // The nested enum makes the level visible in the output. At 1.1 `enum` is an ordinary name, so
  // the parse stops inside A and only A is listed; from release 5 on it is a keyword and E
  // follows.
  const std::string source = "class A { enum E {} }";
  // Starts with the quote that closes the operand, so "`4" followed by this reads `4' (give 1.1,
  // or a release from 5 to 25). It is a std::string so that a literal can be joined to it with +.
  const std::string bad_tail =
      "' (give 1.1, or a release from 5 to 25)\n";
  // Several error cases set up no file although their arguments name A.java: the version message
  // must be the whole complaint, with nothing about a file that cannot be read. --source takes
  // whatever argument comes next, even one that looks like an option. In "--source --list-class
  // --list-class A.java" the first --list-class is the bad operand and the second is still the
  // report. With just one --list-class no report remains, and the version error must still be the
  // one given.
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
      {"a bad operand is an error though no report is left to ask for",
       {{"A.java", source}}, {"--source", "--list-class", "A.java"}, "",
       "jdecls: error: Unsupported source version `--list-class" + bad_tail, 1},
      {"and so it is alone", {}, {"--source", "x"}, "",
       "jdecls: error: Unsupported source version `x" + bad_tail, 1},
  });
}

// A method or field outside any type makes a file a compact one, and its implicit class is named
// after the file. Here main and x do so, between two ordinary classes, so the list shows both
// whether the implicit class appears and where.
TEST(Level25, ACompactFileWithoutAName) {
  // `.java` names no class: its implicit class is not listed, and its
  // main is no answer; --warn-stops says so, once.
  const std::string source =
      "class Before {}\nvoid main() {}\nint x;\nclass Inner {}\n";
  // Begins with the colon because each case puts the file name in front exactly as it was given on
  // the command line, directory included.
  const std::string warning =
      ": warning: a compact source file needs a name before `.java'; its "
      "implicit class is not listed\n";
  // The first case leaves out --warn-stops and expects no message, so the warning must depend on
  // that option. Even when it is given, the exit status stays 0. In the last case just the final
  // `.java` is taken off: x..java yields the class `x.`, which is listed after Before because the
  // first loose member, main, begins there. Each of the two files gets a line of its own.
  run_cli_cases({
      {"the types around it are listed", {{".java", source}},
       {"--source", "25", "--list-class", ".java"}, "Before Inner \n", "", 0},
      {"warned of, with the name as given", {{"dir/.java", source}},
       {"--source", "25", "--list-class", "--warn-stops", "dir/.java"},
       "Before Inner \n", "dir/.java" + warning, 0},
      {"no main class", {{".java", source}},
       {"--source", "25", "--print-main", "--warn-stops", ".java"}, "",
       ".java" + warning, 0},
      {"a name before the dot is a name", {{"x.java", source}, {"x..java", source}},
       {"--source", "25", "--list-class", "--warn-stops", "x.java", "x..java"},
       "Before x Inner \nBefore x. Inner \n", "", 0},
  });
}

// Names carry the package but not the enclosing type, so Inner inside E is p.Inner. Anonymous
// bodies, enum constants' bodies among them, add no name themselves, but the types declared in
// them are listed.
TEST(Level25, EveryKindInTheOrderOfTheirHeaders) {
  // Classes, records and enums are listed at their header, interfaces and annotation interfaces
  // once their body is done. In the first case InAnn therefore comes before Ann and InS before S,
  // while E comes before InConstant and Inner. A trailing class such as After or B is the probe
  // for a parse that gave up early: it would be missing from the list. In the last case `int x =
  // ;` is broken, yet B must still appear.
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

// The controls U+0000 to U+0008, U+000E to U+001B and U+007F, raw or
// escaped, go on an identifier and are no part of its name; an identifier
// or keyword split by them, or by an ignorable character above ASCII, is
// still the word.  They start no token, so the parse stops there.
TEST(Level25, IdentifiersGoOnOverIgnorableControls) {
  // Built from a count and a character because a plain literal would be taken as a C string and
  // end at the NUL, cutting the source short.
  const std::string nul(1, '\0');
  // Many literals are split right after a hex escape because C++ lets such an escape run on over
  // every following hex digit: "\x7FB" would be one character, not a control and then B. A doubled
  // backslash leaves the escape for the Java scanner to decode. Where the parse stops, the list
  // keeps what came before: in "class A \x7F {} class B {}" the name A was complete, so A is
  // listed and B is not. With the control right after `class` there is no name yet, and nothing is
  // printed.
  run_level25_cases("--list-class", {
      {"raw controls inside names",
       "class A\x7F" "B {} class C" + nul + "D {} interface E\x01\x08" "F {} "
       "enum G\x0E\x1A\x1B" "H { X }",
       "AB CD EF GH \n"},
      {"escaped ones, a repeated u among them",
       "class A\\u007FB {} class C\\u0000D {} class E\\uuu001bF {}",
       "AB CD EF \n"},
      {"a keyword split by one, or ended by one",
       "cl\x7F" "ass AB {} class\x7F CD {} cl\\u007fass EF {}", "AB CD EF \n"},
      {"a keyword split by an ignorable character above ASCII",
       "cl\\u200Bass AB {} cl\xE2\x80\x8B" "ass CD {}", "AB CD \n"},
      {"contextual words split by them",
       "rec\x7F" "ord R() {} se\\u200Baled interface I per\x01mits A {} "
       "non\x7F-se\x7F" "aled class A implements I {} en\x08um E { X }",
       "R I A E \n"},
      {"var and yield split by them do not stop the parse",
       "class C { int m(int k) { v\x7F" "ar x = k; return switch (x) { "
       "default -> { yi\x7F" "eld 1; } }; } } class After {}",
       "C After \n"},
      {"none begins an identifier", "class \x7F" "AB {}", ""},
      {"nor an escaped one", "class \\u007FAB {}", ""},
      {"nor stands between tokens", "class A \x7F {} class B {}", "A \n"},
      {"nor stands alone", "class A { int \x7F; } class B {}", "A \n"},
      {"the other controls end an identifier",
       "class A\x1C" "B {} class C {}", "A \n"},
      {"and so does a control-Z that ends the input",
       "class T {} class U\x1A", "T U \n"},
      {"which is the end", "class T {}\n\x1A", "T \n"},
  });
}

// Nesting that needs more than 10,000 stack entries at level 25, of the
// shapes that need the most for their size, each well past that; the class
// after it shows that the parse went on to the end.

TEST(Level25, NestingOfAnyDepth) {
  // Each `else` holds the next `if` as its statement, so a chain that looks flat is 4,000 levels
  // deep to a parser.
  std::string branches = "class A { void m(int x) { if (x == 0) {}" +
                         repeat(" else if (x == 1) {}", 4000) + " } } class Z {}";
  // The loop only opens the classes, C0 { C1 { and so on; their closing braces are added together
  // afterwards. The expected names are collected in the same loop, outermost first, because a
  // class is listed at its header.
  std::string members;
  std::string member_list;
  for (int i = 0; i < 3000; ++i) {
    members += "class C" + std::to_string(i) + " { ";
    member_list += "C" + std::to_string(i) + " ";
  }
  // The count must equal the loop's. With one brace too few, Z would be nested inside C0, and the
  // list alone would not tell, since it shows no nesting.
  members += repeat("}", 3000) + " class Z {}";
  // Grows from the inside out: the innermost value is 0 and each turn wraps the text so far. After
  // two turns it reads switch (x) { default -> switch (x) { default -> 0; }; }.
  std::string switches = "0";
  for (int i = 0; i < 3000; ++i)
    switches = "switch (x) { default -> " + switches + "; }";
  // The switches become a field's initializer, which needs an expression, and x is declared first
  // as the value they select on.
  switches = "class A { int x; int y = " + switches + "; } class Z {}";
  // The operator groups to the right, so each further `b ? 1 :` lies inside the last operand of
  // the one before it, and the final 0 ends them all.
  std::string conditions = "class A { boolean b; int y = " +
                           repeat("b ? 1 : ", 6000) + "0; } class Z {}";
  std::string parentheses = "class A { int x = " + std::string(20000, '(') +
                            "1" + std::string(20000, ')') + "; } class Z {}";
  // Z can be listed as the class after the deep one only when every level has been closed again,
  // so a parse that stopped at some depth shows up as a missing Z. In the member case the names C0
  // to C2999 must come first, in that order.
  run_level25_cases("--list-class", {
      {"an if ... else if chain of 4,000 branches", branches, "A Z "},
      {"3,000 nested member classes", members, member_list + "Z "},
      {"3,000 nested switch expressions", switches, "A Z "},
      {"a ?: chain of 6,000", conditions, "A Z "},
      {"20,000 nested parentheses", parentheses, "A Z "},
  });
  // The stacks a deep file grew serve the next file too.
  run_cli_cases({
      {"a deep file, then another", {{"D.java", parentheses}, {"E.java",
       "class E { int x = ((1)); }"}},
       {"--source", "25", "--list-class", "-j", "1", "D.java", "E.java"},
       "A Z \nE \n", "", 0},
  });
}

// Most identifiers' texts are read where they stand in the file and built
// only when a name needs them: each word compared must be read to its end,
// also at a line's end and at the file's, and a name made through an escape
// is built as it always was.
TEST(Level25, NamesAreTheWholeWordsOfTheFile) {
  run_level25_cases("--print-main", {
      {"words that only begin like String, java, lang or main",
       "class A { static void main(Strings[] a) {} } class B { static void "
       "mains() {} } class C { static void main(java.langs.String[] a) {} } "
       "class D { static void main(javax.lang.String[] a) {} } class E { "
       "static void main(java.lang.Str[] a) {} } class F { static void "
       "main(jav.lang.String[] a) {} }",
       ""},
      {"each word at a line's end",
       "class A { static void main(java\n.lang\n.String\n[] a) {} }", "A"},
      {"names through escapes", "class \\u0041 { static void "
       "main(Str\\u0069ng[] a) {} }", "A"},
      {"a package through an escape",
       "package p.\\u0071q; class A { void main() {} }", "p.qq.A "},
  });
  // The input ends directly after Z, with no body and no newline. Reading the name must stop at
  // the end of the data, and Z still counts because its header has been seen.
  run_level25_cases("--list-class", {
      {"a type named by the file's last bytes",
       "package p.qq;\nclass A {}\nclass Z", "p.qq.A p.qq.Z "},
  });
}

// String literals end where the compiler ends them, whatever their body
// holds; a class declared after each shows that the scan went on rightly.
TEST(Level25, StringLiteralsEndAtTheirQuote) {
  run_level25_cases("--list-class", {
      {"escaped quotes and backslashes",
       "class A { String s = \"a\\\"b\\\\\"; } class B {}", "A B "},
      {"non-ASCII text and escapes on a decoded line",
       "class A { String s = \"\xc3\xa9\\u00e9 \\u0416\\u0416\\u0416\\u0416\\u0416\\u0416\\u0416\\u0416 x\"; } class B {}",
       "A B "},
      {"a quote written as a unicode escape ends the literal",
       "class A { String s = \"ab\\u0022; } class B {}", "A B "},
      {"an escaped quote after eight characters of a decoded line",
       "class A { String s = \"\\u0416abcdefghij\\\"k\"; } class B {}", "A B "},
      {"a literal the line ends stops there",
       "class A { String s = \"abc\n; } class B {}", "A B "},
      {"octal escapes and \\s",
       "class A { String s = \"\\0\\12\\377\\s\"; } class B {}", "A B "},
  });
}

// A main must be void, not private, have a body, and take either nothing or one String[]. A static
// one is enough in a top-level or static member type. An instance main also needs a class that can
// be created from outside with no arguments: not abstract, not an inner class, and with a
// no-parameter constructor that is not private, whether declared or implicit. Because A() may come
// after main, as in one case, the answer is not settled before the class body ends.
TEST(Level25, TheMainRule) {
  // Where a case holds two types, one fails the rule and the other meets it, so the name printed
  // shows which was chosen. Brackets on the type and after the name add up: `String a[]` is one
  // dimension and passes, `String @Y [] a[]` is two and fails. A record's implicit constructor
  // takes its components, so R(int a) cannot be created without arguments but R() can. In a
  // compact file, class A is an inner class of the implicit one, which is why its instance main
  // does not count.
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
      {"a type annotation inside java.lang.String[]",
       "class A { static void main(java.lang.@X String[] a) {} }", "A"},
      {"inside java.lang.String...",
       "class A { static void main(java.lang.@X String... a) {} }", "A"},
      {"on the package's last part",
       "class A { static void main(java.@X lang.String[] a) {} }", "A"},
      {"with brackets after the name",
       "class A { static void main(final java.lang.@X String a[]) {} }", "A"},
      {"with annotations before the ellipsis",
       "class A { static void main(final java.lang.@X String @Y ... a) {} }",
       "A"},
      {"but not another package",
       "class A { static void main(java.@X util.String[] a) {} }", ""},
      {"nor two dimensions",
       "class A { static void main(java.lang.@X String @Y [] a[]) {} }", ""},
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

// Java lets annotations and `final` stand in either order, so a parser that expects `final` first
// would misread what follows. The places at risk are those where the modifiers help to tell one
// construct from another, such as a lambda from a parenthesised expression.
TEST(Level25, ModifiersInAnyOrder) {
  // Put in front of each source so that @X is declared there; this is why every list starts with
  // X.
  const std::string ann =
      "@interface X {} ";
  // A class inside each body shows that the construct was recognised: were `(@X final var v) ->`
  // not taken for a lambda, InVar would be lost. After, declared last inside A, shows that the
  // parse went on past all of them. The second case is named Main.java, so a method wrongly placed
  // outside A would make the file compact and add Main to the list.
  run_level25_cases("--list-class", {
      {"an annotation before final on a lambda's parameter",
       ann + "class A { void m(java.util.List<String> list) { "
       "list.forEach((@Deprecated final String s) -> { class InLambda {} }); "
       "} class After {} }",
       "X A InLambda After \n"},
      {"on the first of two, with final alone on the second",
       ann + "class A { A(int x) {} void m() { "
       "java.util.function.BinaryOperator<Integer> f = (@X final Integer a, "
       "final Integer b) -> { class L {} return a; }; } void main() {} }",
       "X A L \n", "Main.java"},
      {"two annotations, and inferred var parameters either way",
       ann + "class A { void m() { java.util.function.BinaryOperator<Integer> "
       "g = (@X @Deprecated final Integer a, @X final Integer b) -> a; "
       "java.util.function.Function<String, String> h = (@X final var v) -> "
       "{ class InVar {} return v; }; java.util.function.Function<String, "
       "String> k = (final @X var v) -> v; } class After {} }",
       "X A InVar After \n"},
      {"locals, for, try, catch, patterns, classes and parameters",
       ann + "class A { void m(java.util.List<String> list, Object o) { "
       "@X final int x1 = 1; final @X int x2 = 2; "
       "for (@X final String s : list) { class InFor {} } "
       "for (final @X String s : list) {} "
       "try (@X final AutoCloseable c = null) { class InTry {} } "
       "catch (@X final Exception e) { class InCatch {} } "
       "try { } catch (final @X RuntimeException e) { } "
       "if (o instanceof @X final java.util.List<?> l) { class InIf {} } "
       "switch (o) { case @X final String s -> { class InCase {} } "
       "case final @X Integer i -> {} default -> {} } "
       "@X final class Local {} final @X class Local2 {} } "
       "void p(@X final int a, final @X int b, @Deprecated final @X String... "
       "c) {} record R(@X int a) {} class After {} }",
       "X A InFor InTry InCatch InIf InCase Local Local2 R After \n"},
  });
  // Nothing may be printed, since A has just the constructor A(int x) and its main is not static.
  // If the lambda's braces were miscounted and main ended up outside A, the file would look like a
  // compact one and its implicit class, Main, would be printed.
  run_level25_cases("--print-main", {
      {"the members after such a lambda stay the class's",
       ann + "class A { A(int x) {} void m() { "
       "java.util.function.BinaryOperator<Integer> f = (@X final Integer a, "
       "final Integer b) -> { class L {} return a; }; } void main() {} }",
       "", "Main.java"},
  });
}

// Decisions that read far ahead: a case label element, the parameters of
// a lambda, a cast.
TEST(Level25, DecisionsAtAnyDistance) {
  // The annotation has to allow both targets: one case puts it on a lambda's parameter, another on
  // the type in a cast. Its array element lets one use of it be made as long as wanted.
  const std::string target =
      "import java.lang.annotation.*; @Target({ElementType.TYPE_USE, "
      "ElementType.PARAMETER}) @interface A { int[] x(); } ";
  const std::string elements =
      "@A(x = {" + repeat("1", 28, ", ") + "})";
  // Opens a1 to a30, each inside the one before, with the record Q in the innermost, then closes
  // those thirty. The case that uses the text writes `class a0 {` and its closing brace around it.
  std::string nest;
  for (int i = 1; i <= 30; ++i) nest += "static class a" + std::to_string(i) + " { ";
  nest += "record Q(int x) {}" + repeat(" }", 30);
  // Counts from 0 to 30 inclusive, so a0. to a30. are 31 parts, and the Q that the case adds makes
  // 32. The last dot is left on for it.
  std::string qualified;
  for (int i = 0; i <= 30; ++i) qualified += "a" + std::to_string(i) + ".";
  // The ten closing brackets stand together without blanks, so they must be matched one by one as
  // ends of type arguments and not be read as shift operators.
  const std::string deep =
      repeat("java.util.List<", 10) + "String" + repeat(">", 10);
  // What settles each decision stands behind the long part. After `case`, a type followed by a
  // name is a pattern, otherwise the same text could begin an expression; after `(`, only what
  // comes at or beyond the matching `)` tells a lambda or a cast from a parenthesised value. A
  // parser that looked ahead a fixed distance would guess wrong here and lose the class inside the
  // body. For the qualified name the list also has a0 to a30, since those classes are declared in
  // the same file.
  run_level25_cases("--list-class", {
      {"a type pattern ten type arguments deep",
       "class F { void m(" + deep + " l) { switch (l) { case " + deep +
           " s -> { class InDeep {} } } } class After {} }",
       "F InDeep After \n"},
      {"a type pattern of 32 dimensions",
       "class F { void m(Object o) { switch (o) { case String" +
           repeat("[]", 32) +
           " s -> { class InDims {} } default -> {} } } class After {} }",
       "F InDims After \n"},
      {"32 nested record patterns",
       "record R(Object o) {} class F { void m(Object o) { switch (o) { "
       "case " + repeat("R(", 32) + "var x" + repeat(")", 32) +
           " -> { class InRecords {} } default -> {} } } class After {} }",
       "R F InRecords After \n"},
      {"a record pattern of a name of 32 parts",
       "class a0 { " + nest + " } class F { void m(Object o) { switch (o) { "
       "case " + qualified + "Q(var x): class InQualified {} break; "
       "default: } } class After {} }",
       "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 a16 a17 a18 "
       "a19 a20 a21 a22 a23 a24 a25 a26 a27 a28 a29 a30 Q F InQualified "
       "After \n"},
      {"a lambda's parameter with an annotation of 28 values",
       target + "class F { void m() { java.util.function.Function<String, "
       "Object> f = (" + elements + " String s) -> { class InLambda {} "
       "return s; }; } class After {} }",
       "A F InLambda After \n"},
      {"a cast of a lambda with an annotation of 28 values",
       target + "class F { void m() { Object c = (" + elements +
           " Runnable) () -> { class InCast {} }; } class After {} }",
       "A F InCast After \n"},
  });
}

}  // namespace

// The class files of each point of the naming rule, each list as javac 25
// wrote it for the fixture (in the order the declarations begin).
TEST(Level25, ClassFilesAsTheCompilerNamesThem) {
  // A local class gets a number before its name and an anonymous one just a number, each counted
  // within the outermost class or the nearest anonymous or local one. In Positions the three
  // classes L become 1L, 2L and 3L, K starts again at 1K, and the anonymous ones count separately
  // from 1 to 4; the one inside $4 is $4$1. In Taken the number 1 is skipped although Taken$1 is
  // declared later, so numbers cannot be final until all top-level names are known.
  run_level25_cases("--list-class-files", {
      {"members of every kind, an enum constant's body",
       "package p;\npublic class Members {\n  interface I { class C {} }\n"
       "  enum E { X { void f() {} }, Y; void f() {} }\n"
       "  record R(int a) { static class S {} }\n  @interface N {}\n}\n",
       "p/Members.class p/Members$I.class p/Members$I$C.class p/Members$E.class "
       "p/Members$E$1.class p/Members$R.class p/Members$R$S.class "
       "p/Members$N.class ",
       "Members.java"},
      {"every code position; a lambda body is transparent; an anonymous "
       "class's own code numbers its own",
       "class Positions {\n  Object f = new Object() {};\n  { class L {} }\n"
       "  static { class L {} }\n  Positions() { new Object() {}; }\n"
       "  void m() { class L {} Runnable r = () -> { class K {} new Object() {}; }; }\n"
       "  Object g = new Object() { Object h = new Object() {}; };\n}\n",
       "Positions.class Positions$1.class Positions$1L.class Positions$2L.class "
       "Positions$2.class Positions$3L.class Positions$1K.class "
       "Positions$3.class Positions$4.class Positions$4$1.class ",
       "Positions.java"},
      {"one counter per name, anonymous classes sharing one",
       "class Counters {\n  void m() { class L {} class M {} new Object() {}; }\n"
       "  void n() { class L {} new Object() {}; class M { void k() { class L {} } } }\n}\n",
       "Counters.class Counters$1L.class Counters$1M.class Counters$1.class "
       "Counters$2L.class Counters$2.class Counters$2M.class "
       "Counters$2M$1L.class ",
       "Counters.java"},
      {"a number whose name a top-level type holds is skipped",
       "class Taken { void m() { new Object() {}; new Object() {}; } }\n"
       "class Taken$1 {}\n",
       "Taken.class Taken$2.class Taken$3.class Taken$1.class ", "Taken.java"},
      {"a for loop's update before its body",
       "class Loops {\n  void m() {\n    for (Object o = new Object() { class A {} }; "
       "o != null; o = new Object() { class B {} }) { new Object() { class C {} }; }\n"
       "  }\n}\n",
       "Loops.class Loops$1.class Loops$1$A.class Loops$2.class "
       "Loops$2$B.class Loops$3.class Loops$3$C.class ",
       "Loops.java"},
      {"a compact source file: its top-level types are the implicit class's "
       "members",
       "void main() { new Object() {}; }\nclass Inner { }\nrecord Pair(int a) {}\n",
       "Hello.class Hello$1.class Hello$Inner.class Hello$Pair.class ",
       "Hello.java"},
      {"module-info", "module m.a { exports q; }\n", "module-info.class ",
       "module-info.java"},
      {"package-info compiles to none", "package q;\n", "", "package-info.java"},
  });
}

// The attribution order's exceptions, each list as javac 25 wrote it for
// the fixture (in the order the declarations begin); a member class in
// each anonymous body tells which number it took.
TEST(Level25, ClassFilesInAttributionOrder) {
  // The list follows the text, the numbers follow the order in which the compiler looks at the
  // bodies. For a call that is plain arguments, then the receiver, then deferred arguments such as
  // lambdas. In the last statement of Late, Second takes 5, Receiver3 6 and InLambda2 7, though
  // the receiver is printed first. The class body of a creation comes between plain and deferred
  // arguments, but after both for a diamond: InBody is 1 in Body and 3 in Diamond. A cast makes a
  // lambda plain, so in Locals the second L is 1L and the first 2L.
  run_level25_cases("--list-class-files", {
      {"a call: its plain arguments before its deferred ones",
       "class Call {\n"
       "  static void run(Runnable r, Object o) {}\n"
       "  void m() {\n"
       "    run(() -> new Object() { class InLambda {} }, new Object() { class Plain {} });\n"
       "  }\n"
       "}\n"
       "",
       "Call.class Call$2.class Call$2$InLambda.class Call$1.class Call$1$Plain.class ",
       "Call.java"},
      {"a call's receiver after its plain arguments",
       "class Recv {\n"
       "  Recv self(Object o) { return this; }\n"
       "  void m() {\n"
       "    new Recv() { class Receiver {} }.self(new Object() { class Argument {} });\n"
       "  }\n"
       "}\n"
       "",
       "Recv.class Recv$2.class Recv$2$Receiver.class Recv$1.class Recv$1$Argument.class ",
       "Recv.java"},
      {"an anonymous body between its plain and deferred arguments",
       "class Body<T> {\n"
       "  static class B<T> { B(T a, Runnable r) {} }\n"
       "  void m(T a) {\n"
       "    new B<T>(a, () -> new Object() { class InLambda {} }) { class InBody {} };\n"
       "  }\n"
       "}\n"
       "",
       "Body.class Body$B.class Body$2.class Body$2$InLambda.class Body$1.class Body$1$InBody.class ",
       "Body.java"},
      {"a diamond's body after its deferred arguments",
       "class Diamond {\n"
       "  static class B<T> { B(Runnable r, T a) {} }\n"
       "  void m() {\n"
       "    new B<>(() -> new Object() { class InLambda {} }, new Object() { class Plain {} }) { class InBody {} };\n"
       "  }\n"
       "}\n"
       "",
       "Diamond.class Diamond$B.class Diamond$2.class Diamond$2$InLambda.class Diamond$1.class Diamond$1$Plain.class Diamond$3.class Diamond$3$InBody.class ",
       "Diamond.java"},
      {"a builder chain: the first receiver last",
       "class Chain {\n"
       "  Chain self(Object o) { return this; }\n"
       "  void m() {\n"
       "    new Chain() { class First {} }.self(new Object() { class Second {} }).self(new Object() { class Third {} });\n"
       "  }\n"
       "}\n"
       "",
       "Chain.class Chain$3.class Chain$3$First.class Chain$2.class Chain$2$Second.class Chain$1.class Chain$1$Third.class ",
       "Chain.java"},
      {"a type first begun in a later argument, after arguments without one",
       "class Late {\n"
       "  Late m(Runnable r, Object a, Object b) { return this; }\n"
       "  Late k(Runnable r, Object a, Runnable b) { return this; }\n"
       "  void n() {\n"
       "    new Late() { class Receiver {} }.m(() -> {}, null, new Object() { class Third {} });\n"
       "    new Late() { class Receiver2 {} }.k(() -> {}, null, () -> new Object() { class InLambda {} });\n"
       "    new Late() { class Receiver3 {} }.k(() -> {}, new Object() { class Second {} }, () -> new Object() { class InLambda2 {} });\n"
       "  }\n"
       "}\n",
       "Late.class Late$2.class Late$2$Receiver.class Late$1.class Late$1$Third.class Late$3.class Late$3$Receiver2.class Late$4.class Late$4$InLambda.class Late$6.class Late$6$Receiver3.class Late$5.class Late$5$Second.class Late$7.class Late$7$InLambda2.class ",
       "Late.java"},
      {"deferred: parenthesised, conditional, call, switch, method reference, diamond",
       "class Deferred {\n"
       "  static void use(Object a, Object b) {}\n"
       "  static void useS(java.util.function.Supplier<String> s, Object b) {}\n"
       "  static <T> T id(T t) { return t; }\n"
       "  static class D<T> { D(T t) {} }\n"
       "  void m(boolean c, int k) {\n"
       "    use((new Object() { class Paren {} }), new Object() { class P1 {} });\n"
       "    use(c ? new Object() { class Cond {} } : null, new Object() { class P2 {} });\n"
       "    use(id(new Object() { class InCall {} }), new Object() { class P3 {} });\n"
       "    use(switch (k) { default -> new Object() { class InSwitch {} }; }, new Object() { class P4 {} });\n"
       "    use((Runnable) new Object() { class Ref {} }::toString, new Object() { class P5 {} });\n"
       "    useS(new Object() { class Ref2 {} }::toString, new Object() { class P7 {} });\n"
       "    use(new D<>(new Object() { class InDiamond {} }), new Object() { class P6 {} });\n"
       "  }\n"
       "}\n"
       "",
       "Deferred.class Deferred$D.class Deferred$2.class Deferred$2$Paren.class Deferred$1.class Deferred$1$P1.class Deferred$4.class Deferred$4$Cond.class Deferred$3.class Deferred$3$P2.class Deferred$6.class Deferred$6$InCall.class Deferred$5.class Deferred$5$P3.class Deferred$8.class Deferred$8$InSwitch.class Deferred$7.class Deferred$7$P4.class Deferred$9.class Deferred$9$Ref.class Deferred$10.class Deferred$10$P5.class Deferred$12.class Deferred$12$Ref2.class Deferred$11.class Deferred$11$P7.class Deferred$14.class Deferred$14$InDiamond.class Deferred$13.class Deferred$13$P6.class ",
       "Deferred.java"},
      {"not deferred: explicit type arguments, a cast, an operator, a plain creation",
       "class Plain {\n"
       "  static void use(Object a, Object b) {}\n"
       "  static <T> T id(T t) { return t; }\n"
       "  static class D<T> { D(T t) {} }\n"
       "  void m() {\n"
       "    use(Plain.<Object>id(new Object() { class Typed {} }), new Object() { class Q1 {} });\n"
       "    use((Object) id(new Object() { class Cast {} }), new Object() { class Q2 {} });\n"
       "    use(id(new Object() { class Sum {} }) + \"\", new Object() { class Q3 {} });\n"
       "    use(new D<Object>(new Object() { class Created {} }), new Object() { class Q4 {} });\n"
       "  }\n"
       "}\n"
       "",
       "Plain.class Plain$D.class Plain$1.class Plain$1$Typed.class Plain$2.class Plain$2$Q1.class Plain$3.class Plain$3$Cast.class Plain$4.class Plain$4$Q2.class Plain$5.class Plain$5$Sum.class Plain$6.class Plain$6$Q3.class Plain$7.class Plain$7$Created.class Plain$8.class Plain$8$Q4.class ",
       "Plain.java"},
      {"this(...) and super(...): plain arguments first",
       "class Ctor {\n"
       "  static class S { S(Runnable r, Object o) {} }\n"
       "  static class T extends S {\n"
       "    T() { super(() -> new Object() { class InLambda {} }, new Object() { class Plain {} }); }\n"
       "    T(int x) { this(); new Object() { class After {} }; }\n"
       "  }\n"
       "  Ctor(Runnable r, Object o) {}\n"
       "  Ctor() { this(() -> new Object() { class InLambda2 {} }, new Object() { class Plain2 {} }); }\n"
       "}\n"
       "",
       "Ctor.class Ctor$S.class Ctor$T.class Ctor$T$2.class Ctor$T$2$InLambda.class Ctor$T$1.class Ctor$T$1$Plain.class Ctor$T$3.class Ctor$T$3$After.class Ctor$2.class Ctor$2$InLambda2.class Ctor$1.class Ctor$1$Plain2.class ",
       "Ctor.java"},
      {"an enum constant: its body between its plain and deferred arguments",
       "enum Constants {\n"
       "  A(() -> new Object() { class InLambda {} }, new Object() { class Plain {} }) { class InBody {} },\n"
       "  B(() -> new Object() { class InLambda2 {} }, new Object() { class Plain2 {} });\n"
       "  Constants(Runnable r, Object o) {}\n"
       "}\n"
       "",
       "Constants.class Constants$3.class Constants$3$InLambda.class Constants$1.class Constants$1$Plain.class Constants$2.class Constants$2$InBody.class Constants$5.class Constants$5$InLambda2.class Constants$4.class Constants$4$Plain2.class ",
       "Constants.java"},
      {"an instance creation: its enclosing expression first",
       "class Outer {\n"
       "  class In { In(Runnable r, Object o) {} }\n"
       "  void m() {\n"
       "    new Outer() { class Encl {} }.new In(() -> new Object() { class InLambda {} }, new Object() { class Plain {} }) { class InBody {} };\n"
       "  }\n"
       "}\n"
       "",
       "Outer.class Outer$In.class Outer$1.class Outer$1$Encl.class Outer$4.class Outer$4$InLambda.class Outer$2.class Outer$2$Plain.class Outer$3.class Outer$3$InBody.class ",
       "Outer.java"},
      {"local classes in lambdas: a cast lambda is not deferred",
       "class Locals {\n"
       "  static void use(Runnable a, Runnable b) {}\n"
       "  void m() {\n"
       "    use(() -> { class L { class InDeferred {} } }, (Runnable) () -> { class L { class InCast {} } });\n"
       "  }\n"
       "}\n"
       "",
       "Locals.class Locals$2L.class Locals$2L$InDeferred.class Locals$1L.class Locals$1L$InCast.class ",
       "Locals.java"},
      {"calls nested in arguments",
       "class Nested {\n"
       "  static Object f(Object a, Object b) { return a; }\n"
       "  void m() {\n"
       "    f(f(() -> new Object() { class Deep {} }, new Object() { class Mid {} }), f(new Object() { class Left {} }, (Runnable) () -> new Object() { class Right {} }));\n"
       "  }\n"
       "  static Object f(Runnable r, Object b) { return b; }\n"
       "  static Object f(Object a, Runnable r) { return a; }\n"
       "}\n"
       "",
       "Nested.class Nested$2.class Nested$2$Deep.class Nested$1.class Nested$1$Mid.class Nested$3.class Nested$3$Left.class Nested$4.class Nested$4$Right.class ",
       "Nested.java"},
  });
}

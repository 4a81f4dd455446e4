// The reports, through the real binary: what each file's line holds, and how
// the parse behaviour shows in it.
#include <gtest/gtest.h>

#include <string>

#include "cli_harness.h"

namespace {

using file_list = std::vector<std::pair<std::string, std::string>>;

// One file, one mode: the exact standard output expected.
struct report_case {
  // The name labels the case for the harness. It also says which rule the case holds, so a failure
  // can be read without working through the source text.
  const char* name;
  // The whole text of T.java. Escapes meant for the Java side are written with a doubled
  // backslash, so that the C++ compiler leaves them in the text.
  std::string source;
  // Options only; run_report_cases appends the file name itself, so a case must not list it.
  std::vector<std::string> options;
  // Compared exactly, blanks included: a class list has a blank after each name, the last one too,
  // as in "A B \n". A file with nothing to report expects "", not an empty line.
  std::string expected;
};

// Runs the real program once for each case, with a single file T.java. Standard error must be
// empty and the exit status 0 in all of them, also where the source has a syntax error: without
// --warn-stops a parse that stops early says nothing and still counts as success.
void run_report_cases(const std::vector<report_case>& cases) {
  for (const auto& rc : cases) {
    cli_case c{rc.name, {{"T.java", rc.source}}, rc.options, rc.expected, "", 0};
    // The file name goes in last, after the options, since the case holds options alone. It has to
    // match the name under which the source was handed over in the line above.
    c.args.push_back("T.java");
    run_cli_case(c);
  }
}

// No --source is given here or in main_class, so these cases run at the default level, 1.1. Some
// results differ at level 25, as the Examples test shows for Circle.
const std::vector<std::string> list = {"--list-class"};
const std::vector<std::string> list_named = {"--list-class", "--list-filename"};
const std::vector<std::string> main_class = {"--print-main"};

// Two nested types stand before main on purpose. Center is reported at its header and Visitor
// after its body, so Visitor is the latest type reported when the header of main is read. That is
// why --print-main gives geo.shapes.Visitor and not geo.shapes.Circle.
const char* circle =
    "package geo.shapes; public class Circle { static class Center {} "
    "interface Visitor { void visit(Circle c); } "
    "public static void main(String[] args) {} }";
// No package, and the brackets follow the parameter's name (String args[]), which must count as an
// array just as String[] args does. Second comes after main, so it shows up in the list but cannot
// change the main class.
const char* hello =
    "public class Hello { public static void main(String args[]) {} } "
    "class Second {}";
// The interface holds a class, which makes the order visible: In is reported at its own header,
// Outer2 only when its body is finished, and After last. Its main therefore belongs to After.
const char* outer2 =
    "public interface Outer2 { class In {} } "
    "class After { public static void main(String[] a) {} }";

// --print-main names the type reported most recently when a qualifying main header is read, not
// the type that encloses it. A class is reported at its header, an interface after its body. In
// "class A {} interface J { ... main ... }" J is still unreported when main is met, so the answer
// is A; with no class before the interface there is nothing to name and no line is printed.
TEST(Reports, OrderOfNamesAndTheMainClass) {
  // Nested types carry the package but not the enclosing class: geo.shapes.Center. A main class
  // with a package prefix is followed by a blank ("p.q.M \n"), one without is not ("Hello\n"). In
  // the public interface case the interface's own public is still counted when main is read, so
  // public, public and static make 3 and main does not qualify.
  run_report_cases({
      {"Circle: list", circle, list,
       "geo.shapes.Circle geo.shapes.Center geo.shapes.Visitor \n"},
      {"Circle: the nested interface was reported last before main", circle,
       main_class, "geo.shapes.Visitor \n"},
      {"Hello: list", hello, list, "Hello Second \n"},
      {"Hello: no package, no blank after the main class", hello, main_class,
       "Hello\n"},
      {"an interface comes after the types inside it", outer2, list,
       "In Outer2 After \n"},
      {"Outer2: main", outer2, main_class, "After\n"},
      {"an interface becomes the reported type only after its body",
       "class A {} interface J { public static void main(String[] a); }",
       main_class, "A\n"},
      {"public interface: the count is 3",
       "class A {} public interface J { public static void main(String[] a); }",
       main_class, ""},
      {"no type reported before the main header",
       "interface I { public static void main(String[] a); }", main_class, ""},
      {"local classes are listed, anonymous ones are not",
       "class Outer { void m() { class Local {} "
       "Object o = new Object() { int x; }; } }",
       list, "Outer Local \n"},
      {"only the first qualifying main of a file",
       "class A { public static void main(String[] a) {} } "
       "class B { public static void main(String[] a) {} }",
       main_class, "A\n"},
      {"the package prefixes the main class, with a blank",
       "package p.q; public class M { public static void main(String[] a) {} }",
       main_class, "p.q.M \n"},
      {"--list-filename has no effect with --print-main",
       hello, {"--print-main", "--list-filename"}, "Hello\n"},
      {"a file without types prints no line", "import java.util.*;", list, ""},
  });
}

// A main qualifies when it is void, is named main, takes exactly one parameter of type String or
// java.lang.String with one array dimension, and the count of public and static words is exactly
// 2. The count does not ask where the words stood: "static void main(public String[] a)" reaches
// 2, and so does a static on a parameter of f followed by a public on main. Words such as final
// are not counted.
TEST(Reports, WhichMainQualifies) {
  // Puts a method header into a class C and gives it an empty body, so the cases differ in the
  // header alone. The case that returns int writes its class out in full because its body holds a
  // return.
  auto in_class = [](const std::string& header) {
    return "class C { " + header + " {} }";
  };
  run_report_cases({
      {"static only: count 1", in_class("static void main(String[] a)"),
       main_class, ""},
      {"not void", "class C { public static int main(String[] a) { return 0; } }",
       main_class, ""},
      {"two parameters", in_class("public static void main(String[] a, int b)"),
       main_class, ""},
      {"two dimensions", in_class("public static void main(String[][] a)"),
       main_class, ""},
      {"not an array", in_class("public static void main(String a)"),
       main_class, ""},
      {"not String", in_class("public static void main(Object[] a)"),
       main_class, ""},
      {"another name", in_class("public static void mainly(String[] a)"),
       main_class, ""},
      {"either order", in_class("static public void main(String[] a)"),
       main_class, "C\n"},
      {"other modifiers and brackets after the name",
       in_class("public static final void main(final String a[])"),
       main_class, "C\n"},
      {"java.lang.String, with blanks and comments between its parts",
       in_class("public static void main(java . lang /* x */ . String [] a)"),
       main_class, "C\n"},
      {"Unicode escapes that spell main and String",
       in_class("public static void \\u006dain(\\u0053tring[] a)"),
       main_class, "C\n"},
      {"a parameter's public counts toward the two",
       in_class("static void main(public String[] a)"), main_class, "C\n"},
      {"modifiers of an earlier parameter carry into the next method",
       "class C { void f(static int x) {} "
       "public void main(String[] a) {} }",
       main_class, "C\n"},
  });
}

// Names are printed as the parse reaches them, so an error takes back nothing: A stays listed
// whatever follows its header. Whether B appears tells recovery from a stop. "A B \n" means the
// parse went on past the error, "A \n" that it ended there.
TEST(Reports, SyntaxErrorsKeepWhatWasPrinted) {
  // This text and the next differ by one pair of parentheses and sit on either side of the stack
  // limit. With 9987 pairs the parse reaches B, with 9988 it gives up inside A. A change to the
  // parser's stack size, or to what it keeps on the stack around an initializer, would move this
  // border.
  std::string deep_ok = "class A { int x = " + std::string(9987, '(') + "1" +
                        std::string(9987, ')') + "; } class B {}";
  std::string deep_too = "class A { int x = " + std::string(9988, '(') + "1" +
                         std::string(9988, ')') + "; } class B {}";
  run_report_cases({
      {"a synchronized statement without its block recovers (rule 225)",
       "class A { void m() { synchronized (this) } } class B {}", list,
       "A B \n"},
      {"a comma before the closing parenthesis recovers (rule 259)",
       "class A { void m() { f(a, ); } } class B {}", list, "A B \n"},
      {"a stray semicolon in a class body stops the file",
       "class A { int x;; } class B {}", list, "A \n"},
      {"a stray closing brace after a class stops the file",
       "class A {} } class B {}", list, "A \n"},
      {"a file that ends after a comma in a call",
       "class A { void m() { f(a,", list, "A \n"},
      {"an interface inside a block stops the file",
       "class A { void m() { interface I {} } } class B {}", list, "A \n"},
      {"a class header is reported before the error that follows it",
       "class G<T> {} class H {}", list, "G \n"},
      {"const is never accepted", "class A { const int x = 1; } class B {}",
       list, "A \n"},
      {"a character that starts no token ends the input",
       "class A {} # class B {}", list, "A \n"},
      {"9987 nested parentheses fit the parser's stacks", deep_ok, list,
       "A B \n"},
      {"9988 do not", deep_too, list, "A \n"},
  });
}

// A class is reported once its header's superclass and interfaces are
// read, before its body: a header cut short or broken before its end lists
// nothing, one whose clauses are complete lists the class even when the
// body never comes ("#" starts no token, so the input ends there).
TEST(Reports, ClassHeadersCutShortOrBroken) {
  // What decides is whether the clause was complete. After "extends B" any next token but
  // implements closes the header, even a wrong one, so A is listed. After "implements I," the
  // comma promises another name, so the list is unfinished and A is not reported. The local class
  // cases show the same rule inside a method body, where the outer A has been listed already.
  run_report_cases({
      {"cut after extends", "class A extends", list, ""},
      {"cut after implements", "class A implements", list, ""},
      {"cut after the superclass", "class A extends B", list, "A \n"},
      {"cut after the interfaces", "class A implements I, J", list, "A \n"},
      {"cut after a comma between interfaces", "class A implements I,", list,
       ""},
      {"cut after implements that follows a superclass",
       "class A extends B implements", list, ""},
      {"a broken token after extends", "class A extends # {} class B {}", list,
       ""},
      {"a broken token after implements", "class A implements # {} class B {}",
       list, ""},
      {"a broken token after the superclass",
       "class A extends B # {} class B {}", list, "A \n"},
      {"a broken token after the interfaces",
       "class A implements I, J # {} class B {}", list, "A \n"},
      {"a misplaced token after extends", "class A extends 1 {} class B {}",
       list, ""},
      {"a misplaced token after the superclass",
       "class A extends B 1 {} class B {}", list, "A \n"},
      {"a misplaced token after the interfaces",
       "class A implements I, J; class B {}", list, "A \n"},
      {"with modifiers, cut after extends", "public class A extends", list, ""},
      {"with modifiers, cut after the superclass", "public final class A extends B",
       list, "A \n"},
      {"a local class cut after extends",
       "class A { void m() { class L extends", list, "A \n"},
      {"a local class cut after its superclass",
       "class A { void m() { class L extends B", list, "A L \n"},
  });
}

// --warn-stops over one file T.java: the exact report, and the place of the
// warning ("LINE:COLUMN"), or none when the parse did not stop.
struct stop_case {
  const char* name;
  std::string source;
  std::string expected;
  std::string stopped_at;
};

// Columns start at 1 and point at the token that could not be accepted; at the end of input they
// point just past the last character, so "class A {" gives 1:10. A tab goes to the next of columns
// 9, 17, 25 and so on: two blanks and a tab put int at column 9, hence the < of "int x<T>" at 14.
// An escape takes its 6 written columns, not the one of the character it stands for.
TEST(Reports, WarnStopsPlacesWhereTheParseStopped) {
  const std::vector<stop_case> cases = {
      {"generics: at the <", "class A {}\nclass B<T> {}\nclass C {}\n",
       "A B \n", "2:8"},
      {"an annotation in a class body: at the @",
       "class A {\n    @Override public String toString() { return null; }\n}\n"
       "class B {}\n",
       "A \n", "2:5"},
      {"an annotation before the first class: the input ends at the @, and "
       "the empty file is accepted",
       "@Deprecated\nclass A {}\n", "", "1:1"},
      {"an enum: at the word enum", "package p;\nclass A {}\nenum E { X, Y }\n"
       "class C {}\n", "p.A \n", "3:1"},
      {";; in a class body: at the second ;", "class A { int x;; }\nclass B {}\n",
       "A \n", "1:17"},
      {";; after the package: at the import", "package p;;\nimport a.b;\nclass A {}\n",
       "", "2:1"},
      {"the end of input inside a class: after the last line end",
       "class A {\n\tvoid f() {\n", "A \n", "3:1"},
      {"the end of input on the last line", "class A {", "A \n", "1:10"},
      {"a tab moves to the next multiple of 8, plus one",
       "class A {\n  \tint x<T>;\n}\n", "A \n", "2:14"},
      {"tabs after text and after a tab stop",
       "class A {\nint\t\tx<T>;\n}\n", "A \n", "2:18"},
      {"an escape counts 6 columns before a tab",
       "class A {\n\\u0020\tint x<T>;\n}\n", "A \n", "2:14"},
      {"CR LF, CR, LF and LF CR each end one line; a tab at the start counts 8",
       "class A {}\r\n\rclass B {}\n\n\r\tclass C<T> {}", "A B C \n", "6:16"},
      {"escaped line ends count; an escape counts 6 columns",
       "class A {}\\u000a\\u000d\\u000aclass \\u0042<T> {}", "A B \n", "3:13"},
      {"a file that parses whole gets no warning", "class A {}\n", "A \n", ""},
      // A character literal whose quote ends its line reads on into the
      // next line; it is placed where it starts.
      {"a quote before LF: at the quote", "class'\nc", "", "1:6"},
      {"a quote before CR LF", "class'\r\nc", "", "1:6"},
      {"a quote before CR", "class'\rc", "", "1:6"},
      {"a quote before an escaped LF", "class'\\u000ac", "", "1:6"},
      {"a quote and a backslash before LF", "class'\\\nc", "", "1:6"},
      {"a quote before the end of input", "class A {}\n'", "A \n", "2:1"},
      {"a quote at the end of a long line, before CR and a short line",
       "class A {}" + std::string(100000, ' ') + "'\r/", "A \n", "1:100011"},
  };
  for (const auto& sc : cases) {
    std::string warning;
    // With no place given the warning stays empty, so the run must then write nothing at all to
    // standard error.
    if (!sc.stopped_at.empty())
      warning = "T.java:" + sc.stopped_at +
                ": warning: parse stopped at a syntax error; later declarations are not "
                "listed\n";
    run_cli_case({sc.name, {{"T.java", sc.source}},
                  {"--list-class", "--warn-stops", "T.java"}, sc.expected, warning, 0});
  }
}

// --warn-stops over one file T.java at a level: the exact report, and the
// warnings, each "LINE:COLUMN" of a recovery (where the error was found,
// then where the parse went on) or of a stop, in their order.
struct recovery_case {
  // Sent as the value of --source. The same source can recover at 25 and stop at 1.1, so each case
  // has to name its level.
  const char* name;
  const char* level;
  std::string source;
  std::string expected;
  // Each entry holds two places with one blank between them, "1:13 1:15". Equal places mean that
  // the parse went on at the very token where the error was found, without skipping any text.
  std::vector<std::string> recovered;
  std::string stopped_at;
};

// Level 25 recovers in more places than 1.1: the "int x<T>;" that stops the parse at 2:19 under
// 1.1 is passed over at 25, going on at the semicolon at 2:22. Errors close together give one
// warning. In "x = ; ) ; }" the first is found at column 26 and the next at 28, before three
// tokens were read, so a single line names 26 and the final restart at 30. In the last case no
// restart is found, and the stop is placed at the end of input, 3:1.
TEST(Reports, WarnStopsTellsEveryRecovery) {
  const std::vector<recovery_case> cases = {
      {"a comma before a closing parenthesis", "1.1",
       "class A { void m() { f(a, ); } }\nclass B {}\n", "A B \n",
       {"1:27 1:27"}, ""},
      {"synchronized without its block", "1.1",
       "class A { void m() { synchronized (this) } }\nclass B {}\n", "A B \n",
       {"1:42 1:42"}, ""},
      {"two recoveries, then a stop", "1.1",
       "class A { void m() { f(a, ); g(1,\n\t); } int x<T>; }\n", "A \n",
       {"1:27 1:27", "2:9 2:9"}, "2:19"},
      {"the same at level 25, where the last error is recovered from too",
       "25", "class A { void m() { f(a, ); g(1,\n\t); } int x<T>; }\n", "A \n",
       {"1:27 1:27", "2:9 2:9", "2:19 2:22"}, ""},
      {"an unfinished package name stops the parse at 1.1", "1.1",
       "package a. class B {}", "", {}, "1:12"},
      {"at 25 it goes on at the class keyword", "25", "package a. class B {}",
       "B \n", {"1:12 1:12"}, ""},
      {"an unfinished import name", "25", "import a. class B {}", "B \n",
       {"1:11 1:11"}, ""},
      {"a stray brace at the top level costs no class", "25",
       "class A { } } class B { void main() {} }", "A B \n", {"1:13 1:15"}, ""},
      {"stray tokens: the parse goes on at the next type's modifiers", "25",
       "class A {}\n) ] public final class B {}\n@Deprecated interface I {}\n"
       "} enum E { X }\n} record R() {}\n",
       "A B I E R \n", {"2:1 2:5", "4:1 4:3", "5:1 5:3"}, ""},
      {"an unreadable header: its body is skipped, the next class read", "25",
       "class A extends { int x; }\nclass B {}\n", "B \n", {"1:17 1:17"}, ""},
      {"an error in a class body goes on after the next ;", "25",
       "class A { int x = ; class B {} }\n", "A B \n", {"1:19 1:19"}, ""},
      {"an error in a method body, found again before three tokens are "
       "read: one warning, where the parse went on for good", "25",
       "class A { void f() { x = ; ) ; } }\nclass B {}\n", "A B \n",
       {"1:26 1:30"}, ""},
      {"an error the parse goes on from nowhere is a stop alone", "25",
       "class A { void f() { x = 1 } }\nclass B {}\n", "A \n", {}, "3:1"},
  };
  // Builds the expected standard error in the order the program must write it: the recoveries as
  // listed, then the stop, if there is one.
  for (const auto& rc : cases) {
    std::string warnings;
    for (const std::string& places : rc.recovered) {
      // The first blank splits the entry: before it the place of the error, after it the place
      // where the parse went on.
      size_t blank = places.find(' ');
      warnings += "T.java:" + places.substr(0, blank) +
                  ": warning: syntax error; the parse went on at " +
                  places.substr(blank + 1) + "\n";
    }
    // At most one stop can follow, and it comes last, since nothing is parsed after it.
    if (!rc.stopped_at.empty())
      warnings += "T.java:" + rc.stopped_at +
                  ": warning: parse stopped at a syntax error; later declarations "
                  "are not listed\n";
    run_cli_case({rc.name, {{"T.java", rc.source}},
                  {"--source", rc.level, "--list-class", "--warn-stops", "T.java"},
                  rc.expected, warnings, 0});
  }
}

// The name %s%n.java must come out unchanged, which would fail if a file name were ever used as a
// format string. In c.java the first semicolon after the body of main is accepted and the second,
// at column 51, stops the parse; C has been printed by then and stays. The file b.java parses
// whole, so it adds no warning between the other two.
TEST(Reports, WarnStopsAcrossFiles) {
  // The expected column follows from this text: 18 characters come before the parentheses, 9988
  // open, and the 1 stands at column 10007. The stop is placed at the first closing parenthesis,
  // column 10008. The wording of the warning differs from that of a syntax error.
  std::string deep_too = "class A { int x = " + std::string(9988, '(') + "1" +
                         std::string(9988, ')') + "; } class B {}";
  run_cli_cases({
      {"each stopped file gets its warning, the name as given, in --print-main too",
       {{"%s%n.java", "class A<T> {}"}, {"b.java", "class B {}"},
        {"c.java", "class C { public static void main(String[] a) {} ;; }"}},
       {"--print-main", "--warn-stops", "%s%n.java", "b.java", "c.java"}, "C\n",
       "%s%n.java:1:8: warning: parse stopped at a syntax error; later "
       "declarations are not listed\n"
       "c.java:1:51: warning: parse stopped at a syntax error; later "
       "declarations are not listed\n",
       0},
      {"the parser's stack limit", {{"deep.java", deep_too}},
       {"--list-class", "--warn-stops", "deep.java"}, "A \n",
       "deep.java:1:10008: warning: parse stopped at the parser's stack "
       "limit; later declarations are not listed\n",
       0},
  });
}

// `count` copies of `piece`, each after the first preceded by `separator`.
std::string joined(const std::string& piece, const char* separator, int count) {
  // Starts with one copy, so the result is never empty, even for a count of 0.
  std::string text = piece;
  // Appends in place, so building a long text here costs memory in proportion to its length as
  // well.
  for (int i = 1; i < count; ++i) text += separator + piece;
  return text;
}

TEST(Reports, LongNamesListsAndArraysNeedMemoryLinearInTheirLength) {
  // Each source is some 60 to 90 KB.  Texts copied whole at every part
  // would need about a gigabyte; grown in place they fit the limit many
  // times over.
  std::string name = joined("a", ".", 30000);
  std::string params;
  // The first parameter has no comma before it, and the numbers keep all the names different: a0,
  // a1, up to a9999.
  for (int i = 0; i < 10000; ++i)
    params += (i > 0 ? ", int a" : "int a") + std::to_string(i);
  struct shape {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string expected;
  };
  // Each shape makes another kind of text grow: a dotted name in the package, import or type
  // position, array brackets, or a parameter list. The package case also has to print the long
  // name whole. The last case looks like a main method but has more than one parameter, so it must
  // print nothing.
  const shape shapes[] = {
      {"a long package name", "package " + name + "; class Z {}", list,
       name + ".Z \n"},
      {"a long import", "import " + name + "; class Z {}", list, "Z \n"},
      {"a long field type", "class Z { " + name + " x; }", list, "Z \n"},
      {"many array brackets", "class Z { int" + joined("[]", "", 30000) + " x; }",
       list, "Z \n"},
      {"many parameters", "class Z { void f(" + params + ") {} }", list, "Z \n"},
      {"many parameters of a main method",
       "class Z { public static void main(String[] a, " + params + ") {} }",
       main_class, ""},
  };
  for (const shape& s : shapes) {
    cli_case c{s.name, {{"T.java", s.source}}, s.options, s.expected, "", 0};
    c.args.push_back("T.java");
    // The limit is in bytes, here 32 MB. A program that runs out of memory ends with an error
    // message and status 1, so too much copying fails the case through its expected output and
    // status.
    c.address_space_limit = 32L << 20;
    run_cli_case(c);
  }
}

TEST(Reports, FilesAndLines) {
  run_cli_cases({
      {"package prefixes do not carry to the next file",
       {{"a.java", "package p; class A {}"}, {"b.java", "class B {}"}},
       {"--list-class", "a.java", "b.java"}, "p.A \nB \n", "", 0},
      {"the file name leads each line",
       {{"src/a.java", "package p; class A {} class A2 {}"},
        {"b.java", "class B {}"}},
       {"--list-class", "--list-filename", "src/a.java", "b.java"},
       "src/a.java: p.A p.A2 \nb.java: B \n", "", 0},
      {"a file that prints nothing adds no line",
       {{"a.java", "class A {}"}, {"e.java", "import x.y;"}, {"b.java", "class B {}"}},
       {"--list-class", "a.java", "e.java", "b.java"}, "A \nB \n", "", 0},
      {"earlier lines survive a missing file; later files are not read",
       {{"a.java", "class A {}"}, {"b.java", "class B {}"}},
       {"--list-class", "a.java", "missing.java", "b.java"}, "A \n",
       "jdecls: error: File not found `missing.java'\n", 1},
      // A file's report depends on that file alone: the modifiers counted
      // by a file whose parse stopped inside a modifier list count nothing
      // in the next file, in either order.
      {"a count left by a file that stopped in a list does not carry over",
       {{"a.java", "public static"}, {"b.java", "class M { final void main(String[] a) {} }"}},
       {"--print-main", "a.java", "b.java"}, "", "", 0},
      {"the same method alone does not qualify either",
       {{"b.java", "class M { final void main(String[] a) {} }"}},
       {"--print-main", "b.java"}, "", "", 0},
      {"a main method after a file that stopped in a list",
       {{"A.java", "public"}, {"B.java", "class B { public static void main(String[] a) {} }"}},
       {"--print-main", "A.java", "B.java"}, "B\n", "", 0},
      {"the same two files the other way round",
       {{"A.java", "public"}, {"B.java", "class B { public static void main(String[] a) {} }"}},
       {"--print-main", "B.java", "A.java"}, "B\n", "", 0},
      {"the report goes to the -o file",
       {{"a.java", "class A {}"}}, {"--list-class", "-o", "out.txt", "a.java"},
       "", "", 0, {}, {}, {{"out.txt", "A \n"}}},
  });
}

TEST(Reports, FaultsEndTheRunWithEarlierLinesIntact) {
  // A 48 MB source file cannot be read within a 40 MB address space.
  cli_case out_of_memory{
      "memory runs out",
      {{"a.java", "class A {}"}, {"big.java", std::string(48 << 20, 'x')}},
      {"--list-class", "a.java", "big.java"}, "A \n",
      "jdecls: error: virtual memory exhausted\n", 1};
  // 40 MB is enough to start and to report a.java, but not to hold the 48 MB of big.java. The line
  // "A \n" must still arrive although the run ends with a fatal error.
  out_of_memory.address_space_limit = 40L << 20;
  // The name dir exists, because the harness needs it for dir/b.java, but it is a directory and
  // gets the same message as a missing file. Writes to /dev/full fail for want of space, so the
  // report's loss must turn into an error and status 1. When another fatal error has been told
  // already, the failed output must not add a second line.
  run_cli_cases({
      out_of_memory,
      {"an unreadable input",
       {{"a.java", "class A {}"}, {"dir/b.java", "class B {}"}},
       {"--list-class", "a.java", "dir", "dir/b.java"}, "A \n",
       "jdecls: error: File not found `dir'\n", 1},
      {"a full output device",
       {{"a.java", "class A {}"}}, {"--list-class", "a.java"}, "",
       "jdecls: error: Can't write standard output\n", 1,
       {}, {}, {}, "/dev/full"},
      {"a fatal error while the output device is full: still one line",
       {{"a.java", "class A {}"}}, {"--list-class", "a.java", "missing.java"},
       "", "jdecls: error: File not found `missing.java'\n", 1,
       {}, {}, {}, "/dev/full"},
  });
}

// Ties the example sources to the reports they give, so an edit to an example that adds, renames
// or reorders a type needs its expected lines changed here.
TEST(Reports, Examples) {
  file_list examples;
  // The texts are read from the source tree and handed to each case under the same relative paths,
  // since --list-filename prints the path as it was given.
  for (const char* path : {"examples/geo/shapes/Circle.java",
                           "examples/events/EventQueue.java",
                           "examples/Sorting.java"})
    examples.push_back({path, read_source_tree_file(path)});
  // The class lists agree at both levels, but the main class of Circle.java does not: 1.1 names
  // the type reported last, geo.shapes.Visitor, while 25 names the class that holds main,
  // geo.shapes.Circle. Sorting.java adds no line under --print-main. The cases share all three
  // files, though some pass only one or two of them to the program.
  run_cli_cases({
      {"the examples' class lists", examples,
       {"--list-class", "--list-filename", "examples/geo/shapes/Circle.java",
        "examples/events/EventQueue.java", "examples/Sorting.java"},
       "examples/geo/shapes/Circle.java: geo.shapes.Circle geo.shapes.Center "
       "geo.shapes.Visitor \n"
       "examples/events/EventQueue.java: events.EventQueue events.Printer "
       "events.Listener events.Event \n"
       "examples/Sorting.java: Sorting Comparator ByLength \n",
       "", 0},
      {"the examples' main classes", examples,
       {"--print-main", "examples/events/EventQueue.java",
        "examples/Sorting.java"},
       "events.EventQueue \n", "", 0},
      {"the examples' class lists at level 25, the same", examples,
       {"--source", "25", "--list-class", "--list-filename",
        "examples/geo/shapes/Circle.java", "examples/events/EventQueue.java",
        "examples/Sorting.java"},
       "examples/geo/shapes/Circle.java: geo.shapes.Circle geo.shapes.Center "
       "geo.shapes.Visitor \n"
       "examples/events/EventQueue.java: events.EventQueue events.Printer "
       "events.Listener events.Event \n"
       "examples/Sorting.java: Sorting Comparator ByLength \n",
       "", 0},
      {"the examples' main classes at level 25: Circle's own main", examples,
       {"--source", "25", "--print-main", "examples/events/EventQueue.java",
        "examples/Sorting.java", "examples/geo/shapes/Circle.java"},
       "events.EventQueue \ngeo.shapes.Circle \n", "", 0},
      {"at level 1.1 the interface reported before main is named", examples,
       {"--print-main", "examples/geo/shapes/Circle.java"},
       "geo.shapes.Visitor \n", "", 0},
  });
}

}  // namespace

// Level 1.1 names the class files by the same rule, as javac 25 wrote them.
TEST(Report, ClassFilesAtLevel11) {
  // The package becomes a directory and nested names are joined with $. Anonymous classes are
  // numbered through the whole of Old, so the field's is Old$1 and the one in m is Old$2. The
  // local class L has a number of its own, Old$1L, and uses up none of theirs. In belongs to the
  // anonymous class and is named after it, Old$1$In. The order is that of the source, with the
  // file name in front and a blank after each entry.
  run_cli_cases({
      {"members, local and anonymous classes, with the file name",
       {{"Old.java",
         "package o;\nclass Old { Object f = new Object() { class In {} }; "
         "void m() { class L {} new Object() {}; } class M {} }\n"}},
       {"--list-class-files", "--list-filename", "Old.java"},
       "Old.java: o/Old.class o/Old$1.class o/Old$1$In.class o/Old$1L.class "
       "o/Old$2.class o/Old$M.class \n",
       "", 0},
      {"a file without types prints no line",
       {{"E.java", "package o;\n"}}, {"--list-class-files", "E.java"}, "", "", 0},
  });
}

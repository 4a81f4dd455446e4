// The reports, through the real binary: what each file's line holds, and how
// the parse behaviour shows in it.
#include <gtest/gtest.h>

#include <string>

#include "cli_harness.h"

namespace {

using file_list = std::vector<std::pair<std::string, std::string>>;

// One file, one mode: the exact standard output expected.
struct report_case {
  const char* name;
  std::string source;
  std::vector<std::string> options;
  std::string expected;
};

void run_report_cases(const std::vector<report_case>& cases) {
  for (const auto& rc : cases) {
    cli_case c{rc.name, {{"T.java", rc.source}}, rc.options, rc.expected, "", 0};
    c.args.push_back("T.java");
    run_cli_case(c);
  }
}

const std::vector<std::string> list = {"--list-class"};
const std::vector<std::string> list_named = {"--list-class", "--list-filename"};
const std::vector<std::string> main_class = {"--print-main"};

const char* circle =
    "package geo.shapes; public class Circle { static class Center {} "
    "interface Visitor { void visit(Circle c); } "
    "public static void main(String[] args) {} }";
const char* hello =
    "public class Hello { public static void main(String args[]) {} } "
    "class Second {}";
const char* outer2 =
    "public interface Outer2 { class In {} } "
    "class After { public static void main(String[] a) {} }";

TEST(Reports, OrderOfNamesAndTheMainClass) {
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

TEST(Reports, WhichMainQualifies) {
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

TEST(Reports, SyntaxErrorsKeepWhatWasPrinted) {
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
      {"the modifier count carries over from a file that stopped in a list "
       "(on one thread: each worker keeps its own)",
       {{"a.java", "public static"}, {"b.java", "class M { final void main(String[] a) {} }"}},
       {"--print-main", "-j", "1", "a.java", "b.java"}, "M\n", "", 0},
      {"without the carry-over the same method does not qualify",
       {{"b.java", "class M { final void main(String[] a) {} }"}},
       {"--print-main", "b.java"}, "", "", 0},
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
  out_of_memory.address_space_limit = 40L << 20;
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

TEST(Reports, Examples) {
  file_list examples;
  for (const char* path : {"examples/geo/shapes/Circle.java",
                           "examples/events/EventQueue.java",
                           "examples/Sorting.java"})
    examples.push_back({path, read_source_tree_file(path)});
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
  });
}

}  // namespace

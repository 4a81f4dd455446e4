// --format=json through the real binary: the record of each file, its
// canonical and binary names, places and stops, and the option itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_harness.h"

namespace {

// How a type nests: its parent's index (-1: null), where its body ends
// (line 0: null), and whether an anonymous class stands between.
struct nest {
  int parent;
  int end_line, end_column;
  bool in_anonymous = false;
};

// A type of a record; canonical and binary are JSON ("null" or quoted).
struct json_type {
  const char* kind;
  const char* name;
  std::string canonical;
  std::string binary;
  int line, column;
  nest nesting;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
const std::string none = "null";

// A member of the named types: canonical and binary name as given.
json_type named(const char* kind, const char* name, const std::string& canonical,
                const std::string& binary, int line, int column, nest n) {
  return {kind, name, quoted(canonical), quoted(binary), line, column, n};
}
// A local type, or one inside a local or anonymous class.
json_type unnamed(const char* kind, const char* name, int line, int column,
                  nest n) {
  return {kind, name, none, none, line, column, n};
}
// The implicit class of a compact source file: its name stands nowhere,
// and it has no braces.
json_type implicit(const char* name) {
  return {"class", name, quoted(name), quoted(name), 0, 0, {-1, 0, 0}};
}

std::string number_or_null(int n) { return n > 0 ? std::to_string(n) : none; }

std::string types_json(const std::vector<json_type>& types) {
  std::string json = "[";
  for (const json_type& t : types) {
    if (json.size() > 1) json += ",";
    const nest& n = t.nesting;
    json += std::string("{\"kind\":\"") + t.kind + "\",\"name\":\"" + t.name +
            "\",\"canonical\":" + t.canonical + ",\"binary\":" + t.binary +
            ",\"line\":" + number_or_null(t.line) +
            ",\"column\":" + number_or_null(t.column) +
            ",\"parent\":" + (n.parent >= 0 ? std::to_string(n.parent) : none) +
            ",\"in_anonymous\":" + (n.in_anonymous ? "true" : "false") +
            ",\"end\":" +
            (n.end_line > 0 ? "{\"line\":" + std::to_string(n.end_line) +
                                  ",\"column\":" + std::to_string(n.end_column) + "}"
                            : none) +
            "}";
  }
  return json + "]";
}

// A main candidate: the index of its type, its name, its method's place.
std::string main_json(int type, const std::string& name, int line, int column) {
  return "{\"type\":" + std::to_string(type) + ",\"name\":" + quoted(name) +
         ",\"line\":" + std::to_string(line) + ",\"column\":" +
         std::to_string(column) + "}";
}

// The whole line of one file's record; package, main, stopped and mains as
// JSON.
std::string record(const std::string& path_json, const std::string& package,
                   const std::vector<json_type>& types, const std::string& main,
                   const std::string& stopped, const char* level = "1.1",
                   const std::string& mains = "[]") {
  return "{\"format\":1,\"path\":" + path_json + ",\"level\":\"" + level +
         "\",\"package\":" + package +
         ",\"types\":" + types_json(types) + ",\"main\":" + main +
         ",\"mains\":" + mains + ",\"stopped\":" + stopped + "}\n";
}
std::string text_path(const std::string& path) {
  return "{\"text\":" + quoted(path) + "}";
}
std::string stop(int line, int column, const char* reason) {
  return "{\"line\":" + std::to_string(line) + ",\"column\":" +
         std::to_string(column) + ",\"reason\":\"" + reason + "\"}";
}

// One source T.java through --format=json.
struct record_case {
  const char* name;
  std::string source;
  std::string package;
  std::vector<json_type> types;
  std::string main;
  std::string stopped;
  std::string mains = "[]";
};

void run_record_cases(const std::vector<record_case>& cases,
                      const char* level = "1.1") {
  for (const record_case& rc : cases)
    run_cli_case({rc.name, {{"T.java", rc.source}},
                  {"--source", level, "--format=json", "T.java"},
                  record(text_path("T.java"), rc.package, rc.types, rc.main,
                         rc.stopped, level, rc.mains),
                  "", 0});
}

TEST(JsonFormat, CanonicalAndBinaryNamesOfNestedLocalAndAnonymousTypes) {
  run_record_cases({
      {"members of members, in two classes with a member of one name",
       "package p;\nclass A { static class Node { interface In { class Deep {} } } }\n"
       "class B { static class Node {} }",
       quoted("p"),
       {named("class", "A", "p.A", "p.A", 2, 7, {-1, 2, 64}),
        named("class", "Node", "p.A.Node", "p.A$Node", 2, 24, {0, 2, 62}),
        named("interface", "In", "p.A.Node.In", "p.A$Node$In", 2, 41, {1, 2, 60}),
        named("class", "Deep", "p.A.Node.In.Deep", "p.A$Node$In$Deep", 2, 52, {2, 2, 58}),
        named("class", "B", "p.B", "p.B", 3, 7, {-1, 3, 32}),
        named("class", "Node", "p.B.Node", "p.B$Node", 3, 24, {4, 3, 30})},
       none, none},
      {"without a package; a class member of an interface",
       "interface I { class C {} }", none,
       {named("interface", "I", "I", "I", 1, 11, {-1, 1, 26}),
        named("class", "C", "I.C", "I$C", 1, 21, {0, 1, 24})},
       none, none},
      {"local classes in a method, an initializer and a constructor, and the "
       "members of one",
       "class A { void m() { class L { class In {} } }\n"
       "  static { class S {} } A() { class K {} } class After {} }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 2, 59}), unnamed("class", "L", 1, 28, {0, 1, 44}),
        unnamed("class", "In", 1, 38, {1, 1, 42}), unnamed("class", "S", 2, 18, {0, 2, 21}),
        unnamed("class", "K", 2, 37, {0, 2, 40}), named("class", "After", "A.After", "A$After", 2, 50, {0, 2, 57})},
       none, none},
      {"the members of anonymous classes of every form, nested in each other, "
       "and a member after them",
       "class A { Object a = new Object() { class M { } },\n"
       "  b = x.new I(1) { interface J {} Object c = new C() { class N {} }; };\n"
       "  class After {} }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 3, 18}), unnamed("class", "M", 1, 43, {0, 1, 47, true}),
        unnamed("interface", "J", 2, 30, {0, 2, 33, true}),
        unnamed("class", "N", 2, 62, {0, 2, 65, true}),
        named("class", "After", "A.After", "A$After", 3, 9, {0, 3, 16})},
       none, none},
      {"a local class inside an anonymous one inside a member",
       "class A { static class B { Runnable r = new Runnable() { public void "
       "run() { class L {} } }; } }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 96}),
        named("class", "B", "A.B", "A$B", 1, 24, {0, 1, 94}), unnamed("class", "L", 1, 84, {1, 1, 87, true})},
       none, none},
  });
}

TEST(JsonFormat, RecordsOfEachFile) {
  std::string deep = "class A { int x = " + std::string(9988, '(') + "1" +
                     std::string(9988, ')') + "; } class B {}";
  run_record_cases({
      {"a file without types", "", none, {}, none, none},
      {"main with a package: the answer without its blank",
       "package a.b;\npublic class M { public static void main(String[] a) {} }",
       quoted("a.b"), {named("class", "M", "a.b.M", "a.b.M", 2, 14, {-1, 2, 57})},
       quoted("a.b.M"), none, "[" + main_json(0, "a.b.M", 2, 37) + "]"},
      {"main is the --print-main answer: the type listed last",
       "class A { static class B {} public static void main(String[] a) {} }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 68}), named("class", "B", "A.B", "A$B", 1, 24, {0, 1, 27})},
       quoted("B"), none, "[" + main_json(1, "B", 1, 48) + "]"},
      {"columns: a tab moves to the next multiple of 8 plus one, an escape "
       "takes 6, escapes in a name count too",
       "class\\u0020A {}\n  \tclass \\u0042C {}", none,
       {named("class", "A", "A", "A", 1, 12, {-1, 1, 15}), named("class", "BC", "BC", "BC", 2, 15, {-1, 2, 24})},
       none, none},
      {"a syntax error: where it stopped; an interface it stopped in is not "
       "reported, a class in it is",
       "class A {\n  \tinterface I { class C {} int x<T>; }\n}\n", none,
       {named("class", "A", "A", "A", 1, 7, {-1, 0, 0}),
        named("class", "C", "A.I.C", "A$I$C", 2, 29, {0, 2, 32})},
       none, stop(2, 39, "syntax_error")},
      {"a character that starts no token, where the parse needs more",
       "class A { # }", none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
       stop(1, 11, "invalid_character")},
      {"a character that starts no token, where the parse could end",
       "class A {}\n#", none, {named("class", "A", "A", "A", 1, 7, {-1, 1, 10})}, none,
       stop(2, 1, "invalid_character")},
      {"the parser's stack limit", deep, none,
       {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
       stop(1, 10008, "stack_limit")},
      {"an error the parser recovers from is no stop",
       "class A { void m() { f(a, ); } } class B {}", none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 32}), named("class", "B", "B", "B", 1, 40, {-1, 1, 43})},
       none, none},
  });
}

TEST(JsonFormat, Level25KindsLocalTypesCompactFilesAndMain) {
  run_record_cases(
      {
          {"every kind; an enum constant's body is an anonymous class; local "
           "records, enums and interfaces",
           "package p;\nenum E { A { class InConst {} }; interface I {} }\n"
           "record R(int x) { record Inner() {} }\n@interface Ann { int v(); }\n"
           "sealed interface S permits F {}\n"
           "final class F implements S { void m() { record LR() {} enum LE { X } "
           "interface LI {} } }\n",
           quoted("p"),
           {named("enum", "E", "p.E", "p.E", 2, 6, {-1, 2, 49}), unnamed("class", "InConst", 2, 20, {0, 2, 29, true}),
            named("interface", "I", "p.E.I", "p.E$I", 2, 44, {0, 2, 47}),
            named("record", "R", "p.R", "p.R", 3, 8, {-1, 3, 37}),
            named("record", "Inner", "p.R.Inner", "p.R$Inner", 3, 26, {3, 3, 35}),
            named("annotation", "Ann", "p.Ann", "p.Ann", 4, 12, {-1, 4, 27}),
            named("interface", "S", "p.S", "p.S", 5, 18, {-1, 5, 31}),
            named("class", "F", "p.F", "p.F", 6, 13, {-1, 6, 88}), unnamed("record", "LR", 6, 48, {7, 6, 54}),
            unnamed("enum", "LE", 6, 61, {7, 6, 68}), unnamed("interface", "LI", 6, 80, {7, 6, 84})},
           none, none},
          {"a compact source file: the implicit class, named after the file, "
           "has its top-level types as members, and its main",
           "class Before {}\nvoid main() { class Loc {} }\nclass Helper {}\n", none,
           {named("class", "Before", "T.Before", "T$Before", 1, 7, {1, 1, 15}), implicit("T"),
            unnamed("class", "Loc", 2, 21, {1, 2, 26}),
            named("class", "Helper", "T.Helper", "T$Helper", 3, 7, {1, 3, 15})},
           quoted("T"), none, "[" + main_json(1, "T", 2, 6) + "]"},
          {"an instance main, a member of an anonymous class, a character that "
           "starts no token",
           "package q;\nclass M { void main() { Object o = new Object() { class "
           "Anon {} }; } }\nclass N { int x = 1 # 2; }",
           quoted("q"),
           {named("class", "M", "q.M", "q.M", 2, 7, {-1, 2, 70}), unnamed("class", "Anon", 2, 57, {0, 2, 63, true}),
            named("class", "N", "q.N", "q.N", 3, 7, {-1, 0, 0})},
           quoted("q.M"), stop(3, 21, "invalid_character"),
           "[" + main_json(0, "q.M", 2, 16) + "]"},
          {"a generic header's name; a stray parenthesis, after which the "
           "parser's recovery reads to the end of the input before it stops",
           "class A<T extends Comparable<T>> {\n\t;;) }\nclass B {}", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none, stop(3, 11, "syntax_error")},
      },
      "25");
}

TEST(JsonFormat, PathsAsTextOrBytes) {
  const std::string source = "class A {}";
  const std::vector<json_type> a = {named("class", "A", "A", "A", 1, 7, {-1, 1, 10})};
  run_cli_cases({
      {"quotes, backslashes, control characters and UTF-8 in a name",
       {{"q\"b\\s\x01\x1f\t\n\xc3\xa9.java", source}},
       {"--format=json", "q\"b\\s\x01\x1f\t\n\xc3\xa9.java"},
       record("{\"text\":\"q\\\"b\\\\s\\u0001\\u001f\\t\\n\xc3\xa9.java\"}", none,
              a, none, none),
       "", 0},
      {"a name that is not UTF-8: its bytes in base64",
       {{"\xe9t\xe9.java", source}}, {"--format=json", "\xe9t\xe9.java"},
       record("{\"bytes\":\"6XTpLmphdmE=\"}", none, a, none, none), "", 0},
  });
}

TEST(JsonFormat, TheOption) {
  const std::pair<std::string, std::string> a_java = {"A.java", "class A {}"};
  const std::pair<std::string, std::string> m_java = {
      "M.java", "class M { public static void main(String[] a) {} }"};
  const std::string a = record(text_path("A.java"), none,
                               {named("class", "A", "A", "A", 1, 7, {-1, 1, 10})},
                               none, none);
  const std::string m =
      record(text_path("M.java"), none,
             {named("class", "M", "M", "M", 1, 7, {-1, 1, 50})}, quoted("M"),
             none, "1.1", "[" + main_json(0, "M", 1, 30) + "]");
  const std::string e = record(text_path("e.java"), none, {}, none, none);
  std::vector<std::pair<std::string, std::string>> many;
  std::vector<std::string> many_args = {"--format", "json", "-j", "4"};
  std::string many_out;
  for (int i = 0; i < 40; ++i) {
    std::string name = "C" + std::to_string(i);
    many.push_back({name + ".java", "class " + name + " {}"});
    many_args.push_back(name + ".java");
    many_out += record(text_path(name + ".java"), none,
                       {named("class", name.c_str(), name, name, 1, 7,
                              {-1, 1, 9 + static_cast<int>(name.size())})},
                       none, none);
  }
  run_cli_cases({
      {"--format FORMAT: a record for every file, one that prints no line too",
       {a_java, m_java, {"e.java", ""}},
       {"--format", "json", "A.java", "M.java", "e.java"}, a + m + e, "", 0},
      {"--list-class and --print-main together: no conflict, no effect",
       {a_java, m_java},
       {"--list-class", "--print-main", "--list-filename", "--format=json",
        "A.java", "M.java"},
       a + m, "", 0},
      {"to -o", {a_java}, {"--format=json", "-o", "out.json", "A.java"}, "", "",
       0, {}, {}, {{"out.json", a}}},
      {"in input order at -j 4", many, many_args, many_out, "", 0},
      {"the last --format wins; lines is today's output",
       {a_java}, {"--format=json", "--format=lines", "--list-class", "A.java"},
       "A \n", "", 0},
      {"--format=lines still needs a report",
       {a_java}, {"--format=lines", "A.java"}, "", "", 0},
      {"an unknown format: an error before anything is opened",
       {}, {"--format=xml", "--list-class", "-o", "out.txt", "missing.java"}, "",
       "jdecls: error: Unknown output format `xml' (give lines or json)\n", 1,
       {}, {"out.txt"}},
      {"the empty format is unknown too",
       {}, {"--format", ""}, "",
       "jdecls: error: Unknown output format `' (give lines or json)\n", 1},
      {"a final --format is an unrecognized argument",
       {a_java}, {"--list-class", "A.java", "--format"}, "A \n",
       "jdecls: warning: Unrecognized argument `--format'\n", 0},
      {"--warn-stops warns beside the record",
       {{"S.java", "class S { int x<T>; }"}},
       {"--format=json", "--warn-stops", "S.java"},
       record(text_path("S.java"), none,
              {named("class", "S", "S", "S", 1, 7, {-1, 0, 0})}, none,
              stop(1, 16, "syntax_error")),
       "S.java:1:16: warning: parse stopped at a syntax error; later "
       "declarations are not listed\n",
       0},
  });
}

TEST(JsonFormat, NestingEndsAndEveryMainCandidate) {
  run_record_cases({
      {"ends on later lines, a tab before a brace; a parameter and a call "
       "named main do not move the method's place; every candidate of the "
       "rule, the first one being main",
       "class A {\n  class B {\n\t}\n  public static void main(String[] main) "
       "{ main(null); }\n}\nclass C { public static void\n  main (String[] a) {} }\n",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 5, 1}),
        named("class", "B", "A.B", "A$B", 2, 9, {0, 3, 9}),
        named("class", "C", "C", "C", 6, 7, {-1, 7, 24})},
       quoted("B"), none,
       "[" + main_json(1, "B", 4, 22) + "," + main_json(2, "C", 7, 3) + "]"},
      {"the parent of a member of an interface, and of an interface in a "
       "member: the index of its entry, in the order the names stand",
       "class A { interface I { class C { interface J {} } } }", none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 54}),
        named("interface", "I", "A.I", "A$I", 1, 21, {0, 1, 52}),
        named("class", "C", "A.I.C", "A$I$C", 1, 31, {1, 1, 50}),
        named("interface", "J", "A.I.C.J", "A$I$C$J", 1, 45, {2, 1, 48})},
       none, none},
  });
  run_record_cases(
      {
          {"every main the launcher can run, in source order; an instance "
           "main of a class it cannot make is none",
           "class A { static void main() {} }\n"
           "abstract class B { void main() {} }\n"
           "class C { void main(String[] a) {} class D { public static void "
           "main(String... a) {} } }\n",
           none,
           {named("class", "A", "A", "A", 1, 7, {-1, 1, 33}),
            named("class", "B", "B", "B", 2, 16, {-1, 2, 35}),
            named("class", "C", "C", "C", 3, 7, {-1, 3, 88}),
            named("class", "D", "C.D", "C$D", 3, 42, {2, 3, 86})},
           quoted("A"), none,
           "[" + main_json(0, "A", 1, 23) + "," + main_json(2, "C", 3, 16) +
               "," + main_json(3, "D", 3, 65) + "]"},
          {"a type in an enum constant's body and a local class in a lambda "
           "inside an anonymous class",
           "enum E { X { class In {} };\n"
           "  Object o = new Object() { Runnable r = () -> { class L {} }; }; }",
           none,
           {named("enum", "E", "E", "E", 1, 6, {-1, 2, 67}),
            unnamed("class", "In", 1, 20, {0, 1, 24, true}),
            unnamed("class", "L", 2, 56, {0, 2, 59, true})},
           none, none},
      },
      "25");
}

}  // namespace

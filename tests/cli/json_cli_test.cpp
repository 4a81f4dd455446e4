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
  // Index into the same list of types, counted from 0 in the order the entries stand. It names the
  // nearest enclosing type that has an entry, so an anonymous class between the two is skipped: in
  // the test of names, N stands in A$2$1 but has parent 0, the entry of A.
  int parent;
  // Place of the closing brace, counted from 1: `class A {}` ends at 1, 10. The column is read
  // only when the line is above 0, so {-1, 0, 0} means a top-level type whose end is null.
  int end_line, end_column;
  // The default lets most cases give three values, and a fourth is written only for a type with an
  // anonymous class around it.
  bool in_anonymous = false;
};

// A type of a record; canonical and binary are JSON ("null" or quoted).
struct json_type {
  // Plain pointers that own nothing. Literals satisfy this; a caller that passes c_str() must keep
  // its string alive until the JSON has been built.
  const char* kind;
  const char* name;
  // Both names are pasted into the record as they are, so they must already be valid JSON. The
  // binary name must also be quoted, never null, because class_files_of cuts off its first and
  // last character without looking.
  std::string canonical;
  std::string binary;
  // Place of the type's name, not of its keyword: for `class A {}` it is 1, 7. A 0 is written as
  // null, as for the implicit class.
  int line, column;
  nest nesting;
};

// Adds the quotes and escapes nothing, so text holding a quote, a backslash or a control character
// must be written out in its JSON form by the caller.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
// Has two uses: it is the JSON null in a record, and class_files_of compares the package with it
// to see that there is none. As a std::string it can also share a conditional expression with
// std::to_string.
const std::string none = "null";

// A member of the named types: canonical and binary name as given.
json_type named(const char* kind, const char* name, const std::string& canonical,
                const std::string& binary, int line, int column, nest n) {
  return {kind, name, quoted(canonical), quoted(binary), line, column, n};
}
// A local type, or one inside a local or anonymous class: its binary name
// holds the compiler's numbers, and it has no canonical name.
json_type unnamed(const char* kind, const char* name, const std::string& binary,
                  int line, int column, nest n) {
  return {kind, name, none, quoted(binary), line, column, n};
}
// The implicit class of a compact source file: its name stands nowhere,
// and it has no braces.
json_type implicit(const char* name) {
  // The zeros become null for line, column and end. Canonical and binary name are the same bare
  // name, so this fits a file without a package.
  return {"class", name, quoted(name), quoted(name), 0, 0, {-1, 0, 0}};
}

// Zero can stand for null because real lines and columns start at 1. A parent index can be 0, so
// types_json tests that one against -1 itself and does not come through here.
std::string number_or_null(int n) { return n > 0 ? std::to_string(n) : none; }

std::string types_json(const std::vector<json_type>& types) {
  // The opening bracket is in the string from the start, so a size above 1 means that an entry has
  // been written and a comma is due. An empty list gives `[]`.
  std::string json = "[";
  for (const json_type& t : types) {
    if (json.size() > 1) json += ",";
    const nest& n = t.nesting;
    // The first piece has to be a std::string, since two plain literals or pointers cannot be
    // joined with +. The order of the keys and the lack of blanks belong to the expected text, so
    // a change in the program's layout has to be made here too.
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

// The class files of a file whose classes are the types listed, each
// named by its binary name: the package's dots become "/".
std::string class_files_of(const std::string& package,
                           const std::vector<json_type>& types) {
  // Anonymous classes have no entry among the types, so their files cannot be derived here. A case
  // that contains one must spell out its whole class_files list.
  std::string json = "[";
  for (const json_type& t : types) {
    if (json.size() > 1) json += ",";
    // Takes the quotes off again: `"p.A$Node"` with its quotes becomes p.A$Node.
    std::string binary = t.binary.substr(1, t.binary.size() - 2);
    if (package != none) {
      std::string dotted = package.substr(1, package.size() - 2);
      // Compares the package and the dot after it, so a package p does not match a name that
      // merely begins with p. The match also proves that the name is long enough for the loop,
      // which runs through that dot: for a.b the indexes 0 to 3 are visited, and a.b.M becomes
      // a/b/M.
      if (binary.compare(0, dotted.size() + 1, dotted + ".") == 0)
        for (size_t i = 0; i <= dotted.size(); ++i)
          if (binary[i] == '.') binary[i] = '/';
    }
    json += quoted(binary + ".class");
  }
  return json + "]";
}

// A main candidate: the index of its type, its name, its method's place.
std::string main_json(int type, const std::string& name, int line, int column) {
  // The name is given bare and quoted here, unlike the main argument of record, which must come as
  // JSON. The type is an index into the record's types, as parent is.
  return "{\"type\":" + std::to_string(type) + ",\"name\":" + quoted(name) +
         ",\"line\":" + std::to_string(line) + ",\"column\":" +
         std::to_string(column) + "}";
}

// The whole line of one file's record; package, main, stopped, mains,
// recovered and the class files (none: those of the types) as JSON.
std::string record(const std::string& path_json, const std::string& package,
                   const std::vector<json_type>& types, const std::string& main,
                   const std::string& stopped, const char* level = "1.1",
                   const std::string& mains = "[]",
                   const std::string& recovered = "[]",
                   const std::string& class_files = "",
                   const std::string& may_add_synthetic = "[]") {
  // An empty class_files string asks for the list derived from the types; a list that is really
  // empty would have to be given as `[]`. The newline at the end makes the record a whole line, so
  // the expected output of several files is their records joined together.
  return "{\"format\":1,\"path\":" + path_json + ",\"level\":\"" + level +
         "\",\"package\":" + package +
         ",\"types\":" + types_json(types) + ",\"class_files\":" +
         (class_files.empty() ? class_files_of(package, types) : class_files) +
         ",\"may_add_synthetic\":" + may_add_synthetic +
         ",\"main\":" + main + ",\"mains\":" + mains +
         ",\"stopped\":" + stopped + ",\"recovered\":" + recovered + "}\n";
}
std::string text_path(const std::string& path) {
  // Escapes nothing, so it fits plain file names only. PathsAsTextOrBytes writes its path objects
  // by hand for that reason.
  return "{\"text\":" + quoted(path) + "}";
}
std::string stop(int line, int column, const char* reason) {
  // The place is that of the token the parse could not take, or the place just after the last
  // character when the input ended too soon.
  return "{\"line\":" + std::to_string(line) + ",\"column\":" +
         std::to_string(column) + ",\"reason\":\"" + reason + "\"}";
}

// One source T.java through --format=json.
struct record_case {
  // Says what the case shows and is handed to the harness with it; it is no part of the source or
  // of the expected record.
  const char* name;
  std::string source;
  std::string package;
  std::vector<json_type> types;
  std::string main;
  std::string stopped;
  // From here on the fields are optional and filled by position. Their order differs from the
  // parameters of record: recovered comes before mains here, after it there. All are strings, so a
  // swapped pair still compiles and shows only as a wrong record.
  std::string class_files = "";  // none: those of the types
  std::string recovered = "[]";
  std::string mains = "[]";
  std::string may_add_synthetic = "[]";
};

// One entry of a record's recovered list: where the error was found, and
// where the parse went on.
std::string recovery(int line, int column, int resumed_line, int resumed_column) {
  // The two places are equal when the parse went on at the very token where the error was found.
  // They differ when tokens were skipped: for a stray brace at 2, 1 followed by `class B`, the
  // parse resumes at 2, 3.
  return "{\"line\":" + std::to_string(line) + ",\"column\":" +
         std::to_string(column) + ",\"resumed_line\":" +
         std::to_string(resumed_line) + ",\"resumed_column\":" +
         std::to_string(resumed_column) + "}";
}

void run_record_cases(const std::vector<record_case>& cases,
                      const char* level = "1.1") {
  // The level goes both to --source and into the expected record, so each case also checks that
  // the level is repeated in the output. The file is T.java throughout, which is why the implicit
  // class of a compact source file is called T in these cases.
  for (const record_case& rc : cases)
    run_cli_case({rc.name, {{"T.java", rc.source}},
                  {"--source", level, "--format=json", "T.java"},
                  record(text_path("T.java"), rc.package, rc.types, rc.main,
                         rc.stopped, level, rc.mains, rc.recovered, rc.class_files,
                         rc.may_add_synthetic),
                  "", 0});
}

// The cases cover the three ways a binary name grows. A member adds its name after a dollar sign;
// a local class adds a number and its name; an anonymous class adds a number alone, and though it
// has no entry, it still shows in the names of the types inside it.
TEST(JsonFormat, CanonicalAndBinaryNamesOfNestedLocalAndAnonymousTypes) {
  // Entries stand in the order of the names in the source, so the second Node has parent 4, the
  // index of B. The number of a local class is counted for each name: L, S and K are all the first
  // of theirs, giving A$1L, A$1S and A$1K. Anonymous classes are counted within the class around
  // them, hence A$1, A$2 and then A$2$1. A type inside a local or anonymous class keeps a null
  // canonical name even when it is itself a member.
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
       {named("class", "A", "A", "A", 1, 7, {-1, 2, 59}), unnamed("class", "L", "A$1L", 1, 28, {0, 1, 44}),
        unnamed("class", "In", "A$1L$In", 1, 38, {1, 1, 42}), unnamed("class", "S", "A$1S", 2, 18, {0, 2, 21}),
        unnamed("class", "K", "A$1K", 2, 37, {0, 2, 40}),
        named("class", "After", "A.After", "A$After", 2, 50, {0, 2, 57})},
       none, none},
      {"the members of anonymous classes of every form, nested in each other, "
       "and a member after them",
       "class A { Object a = new Object() { class M { } },\n"
       "  b = x.new I(1) { interface J {} Object c = new C() { class N {} }; };\n"
       "  class After {} }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 3, 18}),
        unnamed("class", "M", "A$1$M", 1, 43, {0, 1, 47, true}),
        unnamed("interface", "J", "A$2$J", 2, 30, {0, 2, 33, true}),
        unnamed("class", "N", "A$2$1$N", 2, 62, {0, 2, 65, true}),
        named("class", "After", "A.After", "A$After", 3, 9, {0, 3, 16})},
       none, none,
       "[\"A.class\",\"A$1.class\",\"A$1$M.class\",\"A$2.class\","
       "\"A$2$J.class\",\"A$2$1.class\",\"A$2$1$N.class\",\"A$After.class\"]"},
      {"a local class inside an anonymous one inside a member",
       "class A { static class B { Runnable r = new Runnable() { public void "
       "run() { class L {} } }; } }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 96}),
        named("class", "B", "A.B", "A$B", 1, 24, {0, 1, 94}),
        unnamed("class", "L", "A$B$1$1L", 1, 84, {1, 1, 87, true})},
       none, none,
       "[\"A.class\",\"A$B.class\",\"A$B$1.class\",\"A$B$1$1L.class\"]"},
  });
}

TEST(JsonFormat, RecordsOfEachFile) {
  // The text before the parentheses takes 18 columns, the 9,988 opening ones end at 10006 and the
  // 1 stands at 10007. The expected stop at 10008 is therefore the first closing parenthesis, and
  // class B after it is not listed. Changing the count or the prefix moves that column.
  std::string deep = "class A { int x = " + std::string(9988, '(') + "1" +
                     std::string(9988, ')') + "; } class B {}";
  // In the column case two blanks and a tab put `class` at 9 and the name at 15; the escape fills
  // 15 to 20 and C stands at 21, so the closing brace is at 24. In the case of main listed last, B
  // is the latest name before the method, so index 1 is expected although the method stands in the
  // body of A. An interface left out of the types still has its file in class_files, and C then
  // has A, index 0, as its parent.
  run_record_cases({
      {"a file without types", "", none, {}, none, none},
      {"main with a package: the answer without its blank",
       "package a.b;\npublic class M { public static void main(String[] a) {} }",
       quoted("a.b"), {named("class", "M", "a.b.M", "a.b.M", 2, 14, {-1, 2, 57})},
       quoted("a.b.M"), none, "", "[]", "[" + main_json(0, "a.b.M", 2, 37) + "]"},
      {"main is the --print-main answer: the type listed last",
       "class A { static class B {} public static void main(String[] a) {} }",
       none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 68}), named("class", "B", "A.B", "A$B", 1, 24, {0, 1, 27})},
       quoted("B"), none, "", "[]", "[" + main_json(1, "B", 1, 48) + "]"},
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
       none, stop(2, 39, "syntax_error"),
       "[\"A.class\",\"A$I.class\",\"A$I$C.class\"]"},
      {"a character that starts no token, where the parse needs more",
       "class A { # }", none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
       stop(1, 11, "invalid_character")},
      {"a character that starts no token, where the parse could end",
       "class A {}\n#", none, {named("class", "A", "A", "A", 1, 7, {-1, 1, 10})}, none,
       stop(2, 1, "invalid_character")},
      {"the parser's stack limit", deep, none,
       {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
       stop(1, 10008, "stack_limit")},
      {"an error the parser recovers from is no stop, but a recovery at the "
       "token it was found at, where the parse went on",
       "class A { void m() { f(a, ); } } class B {}", none,
       {named("class", "A", "A", "A", 1, 7, {-1, 1, 32}),
        named("class", "B", "B", "B", 1, 40, {-1, 1, 43})},
       none, none, "", "[" + recovery(1, 27, 1, 27) + "]"},
      {"two recoveries in their order, then a stop",
       "class A { void m() {\n  synchronized (this) }\n  void n() { g(1, ); }"
       " int x<T>; }",
       none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
       stop(3, 29, "syntax_error"), "",
       "[" + recovery(2, 23, 2, 23) + "," + recovery(3, 19, 3, 19) + "]"},
      {"a syntax error with no rule to go on from is a stop alone",
       "package a. class B {}", none, {}, none, stop(1, 12, "syntax_error")},
  });
}

TEST(JsonFormat, Level25KindsLocalTypesCompactFilesAndMain) {
  // Anonymous bodies nested deeper than 10,000 parser stack entries.
  std::string anonymous = "class A { Object o = ";
  // Each turn opens one more body inside the field of the last one. The closing loop must run
  // equally often, because each ` };` ends one body together with the field it initializes.
  for (int i = 0; i < 2000; ++i) anonymous += "new Object() { Object o = ";
  anonymous += "null; class In {}";
  for (int i = 0; i < 2000; ++i) anonymous += " };";
  anonymous += " } class Z {}";
  // The blank and brace in the search text tie it to the declaration of In, and find counts from
  // 0, hence the 1 added. The closing brace of `In {}` is 4 columns after the I, which gives the
  // expected end.
  const int in_column = static_cast<int>(anonymous.find("In {")) + 1;
  const int z_column = static_cast<int>(anonymous.rfind('Z')) + 1;
  // Searches from the end for the brace just before class Z, which closes A itself and not one of
  // the anonymous bodies.
  const int a_end_column = static_cast<int>(anonymous.rfind("} class Z")) + 1;
  std::string anonymous_binary = "A";
  std::string anonymous_files = "[\"A.class\"";
  // Every body is the first anonymous class in the one around it, so each level adds $1: A$1,
  // A$1$1 and so on. The files are gathered on the way, outermost first, which is the order
  // expected in the record.
  for (int i = 0; i < 2000; ++i) {
    anonymous_binary += "$1";
    anonymous_files += ",\"" + anonymous_binary + ".class\"";
  }
  anonymous_files += ",\"" + anonymous_binary + "$In.class\",\"Z.class\"]";
  // A parent may stand later in the list than its child: in the compact file, Before is entry 0
  // and its parent, the implicit class T, is entry 1. The main there belongs to T and not to the
  // last type listed before it. The unfinished package name, a stop at level 1.1, is a recovery at
  // this level, after which B is listed. With the stray parenthesis the parse resumes at 3, 9,
  // past the name of B, so B is missing and the stop at 3, 11 is the end of the input.
  run_record_cases(
      {
          {"2,000 nested anonymous bodies", anonymous, none,
           {named("class", "A", "A", "A", 1, 7, {-1, 1, a_end_column}),
            unnamed("class", "In", anonymous_binary + "$In", 1, in_column,
                    {0, 1, in_column + 4, true}),
            named("class", "Z", "Z", "Z", 1, z_column,
                  {-1, 1, static_cast<int>(anonymous.size())})},
           none, none, anonymous_files},
          {"every kind; an enum constant's body is an anonymous class; local "
           "records, enums and interfaces",
           "package p;\nenum E { A { class InConst {} }; interface I {} }\n"
           "record R(int x) { record Inner() {} }\n@interface Ann { int v(); }\n"
           "sealed interface S permits F {}\n"
           "final class F implements S { void m() { record LR() {} enum LE { X } "
           "interface LI {} } }\n",
           quoted("p"),
           {named("enum", "E", "p.E", "p.E", 2, 6, {-1, 2, 49}),
            unnamed("class", "InConst", "p.E$1$InConst", 2, 20, {0, 2, 29, true}),
            named("interface", "I", "p.E.I", "p.E$I", 2, 44, {0, 2, 47}),
            named("record", "R", "p.R", "p.R", 3, 8, {-1, 3, 37}),
            named("record", "Inner", "p.R.Inner", "p.R$Inner", 3, 26, {3, 3, 35}),
            named("annotation", "Ann", "p.Ann", "p.Ann", 4, 12, {-1, 4, 27}),
            named("interface", "S", "p.S", "p.S", 5, 18, {-1, 5, 31}),
            named("class", "F", "p.F", "p.F", 6, 13, {-1, 6, 88}),
            unnamed("record", "LR", "p.F$1LR", 6, 48, {7, 6, 54}),
            unnamed("enum", "LE", "p.F$1LE", 6, 61, {7, 6, 68}),
            unnamed("interface", "LI", "p.F$1LI", 6, 80, {7, 6, 84})},
           none, none,
           "[\"p/E.class\",\"p/E$1.class\",\"p/E$1$InConst.class\",\"p/E$I.class\","
           "\"p/R.class\",\"p/R$Inner.class\",\"p/Ann.class\",\"p/S.class\","
           "\"p/F.class\",\"p/F$1LR.class\",\"p/F$1LE.class\",\"p/F$1LI.class\"]"},
          {"a compact source file: the implicit class, named after the file, "
           "has its top-level types as members, and its main",
           "class Before {}\nvoid main() { class Loc {} }\nclass Helper {}\n", none,
           {named("class", "Before", "T.Before", "T$Before", 1, 7, {1, 1, 15}), implicit("T"),
            unnamed("class", "Loc", "T$1Loc", 2, 21, {1, 2, 26}),
            named("class", "Helper", "T.Helper", "T$Helper", 3, 7, {1, 3, 15})},
           quoted("T"), none, "", "[]", "[" + main_json(1, "T", 2, 6) + "]"},
          {"an instance main, a member of an anonymous class, a character that "
           "starts no token",
           "package q;\nclass M { void main() { Object o = new Object() { class "
           "Anon {} }; } }\nclass N { int x = 1 # 2; }",
           quoted("q"),
           {named("class", "M", "q.M", "q.M", 2, 7, {-1, 2, 70}),
            unnamed("class", "Anon", "q.M$1$Anon", 2, 57, {0, 2, 63, true}),
            named("class", "N", "q.N", "q.N", 3, 7, {-1, 0, 0})},
           quoted("q.M"), stop(3, 21, "invalid_character"),
           "[\"q/M.class\",\"q/M$1.class\",\"q/M$1$Anon.class\",\"q/N.class\"]", "[]",
           "[" + main_json(0, "q.M", 2, 16) + "]"},
          {"a generic header's name; a stray parenthesis, after which the "
           "parser's recovery reads to the end of the input before it stops",
           "class A<T extends Comparable<T>> {\n\t;;) }\nclass B {}", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(3, 11, "syntax_error"), "", "[" + recovery(2, 11, 3, 9) + "]"},
          {"braces in a header's annotations and in method bodies; a body "
           "the parse never saw end after a header with braces",
           "class A implements @N({1}) I { void m() { if (true) { } } class B { } }\n"
           "class C<T extends @N({}) Object> { int x",
           none,
           {named("class", "A", "A", "A", 1, 7, {-1, 1, 71}),
            named("class", "B", "A.B", "A$B", 1, 65, {0, 1, 69}),
            named("class", "C", "C", "C", 2, 7, {-1, 0, 0})},
           none, stop(2, 41, "syntax_error"),
           "[\"A.class\",\"A$B.class\",\"C.class\"]"},
          {"a stray brace at the top level: the parse goes on at the next "
           "class, which is listed",
           "class A { }\n} class B { void main() {} }", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 1, 11}),
            named("class", "B", "B", "B", 2, 9, {-1, 2, 28})},
           quoted("B"), none, "", "[" + recovery(2, 1, 2, 3) + "]",
           "[" + main_json(1, "B", 2, 18) + "]"},
          {"an unfinished package name: the parse goes on at the class keyword",
           "package a. class B {}", none,
           {named("class", "B", "B", "B", 1, 18, {-1, 1, 21})},
           none, none, "", "[" + recovery(1, 12, 1, 12) + "]"},
      },
      "25");
}

// Both runs expect exit status 0 and the same types. They differ in the path and in --warn-stops,
// without which the missing implicit class brings no message.
TEST(JsonFormat, ACompactFileWithoutAName) {
  // `.java` names no class: no implicit class is listed, its member types
  // are named as top-level ones, and its own main is no answer.
  const std::string source = "class Before {}\nvoid main() {}\nclass Inner {}\n";
  // With no implicit class to point to, both parents are -1 and the names lack a prefix. The same
  // kind of source in T.java gives T.Before and T$Before with a parent.
  const std::vector<json_type> types = {
      named("class", "Before", "Before", "Before", 1, 7, {-1, 1, 15}),
      named("class", "Inner", "Inner", "Inner", 3, 7, {-1, 3, 14})};
  run_cli_cases({
      {"in the working directory", {{".java", source}},
       {"--source", "25", "--format=json", ".java"},
       record(text_path(".java"), none, types, none, none, "25"), "", 0},
      {"in a directory, warned of", {{"dir/.java", source}},
       {"--source", "25", "--format=json", "--warn-stops", "dir/.java"},
       record(text_path("dir/.java"), none, types, none, none, "25"),
       "dir/.java: warning: a compact source file needs a name before "
       "`.java'; its implicit class is not listed\n",
       0},
  });
}

// Where a level-25 parse stops and a type's name stands, whichever way the
// filter handed the token on: as it was read, after tokens read ahead, as
// the last of the tokens read ahead, or from among them; over lines of
// every form (a stretch of plain lines and comments, CR LF ends, escapes,
// tabs, a token read on into the next line, a text block).
TEST(JsonFormat, Level25PlacesWhateverTheFilterReadAhead) {
  run_record_cases(
      {
          {"after a cast read ahead, a token handed on as read",
           "class A {\n  int x = (int) y;\n  int # ;\n}\n", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(3, 7, "invalid_character")},
          {"the last token of a cast read ahead",
           "class A {\n  Object o = (String) # ;\n}\n", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(2, 23, "invalid_character")},
          {"after non-sealed, three tokens handed on as one",
           "sealed interface I permits X {}\nnon-sealed #\n", none,
           {named("interface", "I", "I", "I", 1, 18, {-1, 1, 31})}, none,
           stop(2, 12, "invalid_character")},
          {"CR LF line ends, a tab, a comment across lines, an escaped paren",
           "class A {\r\n\t/* a\r\n   comment */ int a = (a < b) ? 1 : 2;\r\n"
           "  int b = \\u0028int) c; #\r\n}\r\n",
           none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(4, 25, "invalid_character")},
          {"a stretch of plain lines, the stop among tokens read ahead",
           "/*\n *\n *\n */\nclass A {\n    // x\n    // y\n    int f = (int\n\n\n"
           " #  ) ;\n}\n",
           none, {named("class", "A", "A", "A", 5, 7, {-1, 0, 0})}, none,
           stop(11, 2, "invalid_character")},
          {"a record's and a generic class's names, a lambda read ahead",
           "record R(int a) { }\nclass B extends C<D> { int x = (a, #) -> 1; }\n",
           none,
           {named("record", "R", "R", "R", 1, 8, {-1, 1, 19}),
            named("class", "B", "B", "B", 2, 7, {-1, 0, 0})},
           none, stop(2, 36, "invalid_character")},
          {"in a case label",
           "class A { void m() { switch (x) { case Integer i when i > 0 -> 1; "
           "case # } } }\n",
           none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(1, 72, "invalid_character"), "", "[]", "[]", "[\"A\"]"},
          {"after a character literal read on into the next line",
           "class A {\n  char c = '\n'; # }\n", none,
           {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(3, 4, "invalid_character")},
          {"after a text block", "class A { String s = \"\"\"\n  text\n  \"\"\" + #; }\n",
           none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(3, 9, "invalid_character")},
          {"the ends of bodies whose closing braces were read ahead, over a "
           "lambda in parentheses and after a cast",
           "class A { Object r = (() -> { class L {} });\n"
           "  Object s = (Runnable) () -> { class K {} }; }\n",
           none,
           {named("class", "A", "A", "A", 1, 7, {-1, 2, 47}),
            unnamed("class", "L", "A$1L", 1, 37, {0, 1, 40}),
            unnamed("class", "K", "A$1K", 2, 39, {0, 2, 42})},
           none, none},
          {"at the end of the input", "class A {\n  void m() {\n    int a = 1;\n",
           none, {named("class", "A", "A", "A", 1, 7, {-1, 0, 0})}, none,
           stop(4, 1, "syntax_error")},
      },
      "25");
}

// The same source and types serve both cases, so the records differ in the path alone. No --source
// is given, and the expected level is 1.1, the default of record.
TEST(JsonFormat, PathsAsTextOrBytes) {
  const std::string source = "class A {}";
  const std::vector<json_type> a = {named("class", "A", "A", "A", 1, 7, {-1, 1, 10})};
  // The first path needs its own JSON text: quote and backslash get a backslash, tab and newline
  // their short forms, other control characters four hex digits, and the two bytes of the UTF-8
  // letter pass unchanged. The escaped newline keeps the record on one line. When editing the
  // names, mind that a C++ hex escape takes in every hex digit that follows it; here each is
  // followed by another escape or by a character that is no hex digit.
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

// The records are built once and shared by the cases, so a case that adds options without effect
// is held to exactly the same text as the plain run.
TEST(JsonFormat, TheOption) {
  // File name and contents, as the harness takes them.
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
  // An empty file still gets a record, with null for package and main and `[]` for types and class
  // files, where the line format would have nothing to print for it.
  const std::string e = record(text_path("e.java"), none, {}, none, none);
  std::vector<std::pair<std::string, std::string>> many;
  std::vector<std::string> many_args = {"--format", "json", "-j", "4"};
  std::string many_out;
  // Builds files, arguments and expected output in one loop, so the expected order is the order of
  // the arguments whichever of the four jobs ends first.
  for (int i = 0; i < 40; ++i) {
    std::string name = "C" + std::to_string(i);
    many.push_back({name + ".java", "class " + name + " {}"});
    many_args.push_back(name + ".java");
    // The name starts at column 7 and is followed by a blank and two braces, so the body ends at 9
    // plus its length: 11 for C0, 12 for C10. The pointer from c_str() is good here because name
    // outlives the call that builds the record.
    many_out += record(text_path(name + ".java"), none,
                       {named("class", name.c_str(), name, name, 1, 7,
                              {-1, 1, 9 + static_cast<int>(name.size())})},
                       none, none);
  }
  // An unknown or empty format ends with status 1, while a final --format without a value only
  // brings a warning and the run goes on with status 0. Under --format=lines the name is followed
  // by a blank, as in `A` and its space, which the JSON names do not have. In S.java the stop at
  // 1, 16 is the `<` after x, and the warning repeats the same place.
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

// The first call runs at level 1.1 and the second at 25, because the two levels choose main
// candidates by different rules. In both, main is the name of the first entry of mains.
TEST(JsonFormat, NestingEndsAndEveryMainCandidate) {
  // The tab before the brace of B counts to column 8, so the brace is at 3, 9. The method of A
  // comes after the name B, so its candidate is entry 1, B, and its place is the method's own name
  // at 4, 22 rather than the parameter or the call further on. For C the method's name is on the
  // line after its modifiers, and the place follows it to 7, 3.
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
       quoted("B"), none, "", "[]",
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
  // The static main of A needs no parameter, C has an instance main and D a varargs one, and all
  // three count; B is abstract, so its instance main does not. The body of an enum constant and an
  // anonymous class in a field share one count, E$1 and then E$2. A lambda adds nothing to a
  // binary name, so L inside it is E$2$1L.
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
           quoted("A"), none, "", "[]",
           "[" + main_json(0, "A", 1, 23) + "," + main_json(2, "C", 3, 16) +
               "," + main_json(3, "D", 3, 65) + "]"},
          {"a type in an enum constant's body and a local class in a lambda "
           "inside an anonymous class",
           "enum E { X { class In {} };\n"
           "  Object o = new Object() { Runnable r = () -> { class L {} }; }; }",
           none,
           {named("enum", "E", "E", "E", 1, 6, {-1, 2, 67}),
            unnamed("class", "In", "E$1$In", 1, 20, {0, 1, 24, true}),
            unnamed("class", "L", "E$2$1L", 2, 56, {0, 2, 59, true})},
           none, none,
           "[\"E.class\",\"E$1.class\",\"E$1$In.class\",\"E$2.class\",\"E$2$1L.class\"]"},
      },
      "25");
}

}  // namespace

// may_add_synthetic: the outermost classes where the compiler may write
// synthetic classes.  The class files are the compiler's, less the
// synthetic ones it wrote where marked.
TEST(JsonFormat, OutermostClassesThatMayGetSyntheticClasses) {
  // A list in JSON holding the outermost class alone. Code in a member such as T.I or T.N is still
  // reported under T.
  const std::string t = "[\"T\"]";
  // The mark comes last in record_case, so a case that sets it must write out the defaults before
  // it. A class can hold the assertion flag in a field of its own, so an assert in a class, even
  // an anonymous one inside an interface, leaves the list empty; an assert in the interface's own
  // code marks T. For a switch it is the case label that counts, and one with a default label
  // alone gives no mark.
  run_record_cases(
      {
          // The compiler wrote T$1.class, the holder of the assertion flag.
          {"an assert in a nested interface's code",
           "class T { interface I { default void m(int x) { assert x > 0; } } }",
           none,
           {named("class", "T", "T", "T", 1, 7, {-1, 1, 67}),
            named("interface", "I", "T.I", "T$I", 1, 21, {0, 1, 65})},
           none, none, "", "[]", "[]", t},
          {"an assert in an anonymous class inside an interface: its own flag",
           "interface T { default void m() { new Object() { void n(int x) "
           "{ assert x > 0; } }; } }",
           none, {named("interface", "T", "T", "T", 1, 11, {-1, 1, 86})}, none, none,
           "[\"T.class\",\"T$1.class\"]"},
          {"an assert in a class", "class T { void m(int x) { assert x > 0; } }",
           none, {named("class", "T", "T", "T", 1, 7, {-1, 1, 43})}, none, none},
          {"a case label in a member class's switch",
           "class T { enum E { A } static class N { int f(E e) { switch (e) "
           "{ case A: return 1; default: return 0; } } } }",
           none,
           {named("class", "T", "T", "T", 1, 7, {-1, 1, 110}),
            named("enum", "E", "T.E", "T$E", 1, 16, {0, 1, 22}),
            named("class", "N", "T.N", "T$N", 1, 37, {0, 1, 108})},
           none, none, "", "[]", "[]", t},
          {"a switch expression's case label",
           "enum T { A; int f() { return switch (this) { case A -> 1; }; } }",
           none, {named("enum", "T", "T", "T", 1, 6, {-1, 1, 64})}, none, none, "", "[]", "[]", t},
          {"a switch with a default label only",
           "class T { int f(int x) { switch (x) { default: return 0; } } }",
           none, {named("class", "T", "T", "T", 1, 7, {-1, 1, 62})}, none, none},
      },
      "25");
  // The label here is a plain int and the class is marked all the same, so the list tells where
  // synthetic classes are possible, not that one will be written.
  run_record_cases({
      {"a case label at level 1.1",
       "class T { int f(int x) { switch (x) { case 1: return 1; } return 0; } }",
       none, {named("class", "T", "T", "T", 1, 7, {-1, 1, 71})}, none, none, "", "[]", "[]", t},
  });
}

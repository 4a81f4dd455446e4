// The report events the Java 1.1 actions emit, recorded in order by this
// test's own receiver, over sources that show each event, the places of
// type names, the modifiers and the texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/input.h"
#include "base/input_seam.h"
#include "base/memory.h"
#include "engine/parser_run.h"
#include "java11/java11_parse.h"
#include "lexer/scanner.h"
#include "report/events.h"
#include "report/report.h"

namespace {

// Turns the parser's report calls into lines of text and compares the lines of a whole parse with
// an expected list. For each source, events_of loads the text, starts the file and runs the parse;
// during the parse the report_ functions append to this shared vector. It is emptied before each
// parse, so it holds one source's events at a time. The lines are strings of their own, so they
// outlive the file's memory, which is released before the comparison.
std::vector<std::string> events;

// A null text is recorded as "-": a void method's result type and an empty parameter list both
// show this way, as in "method - m(-)".
std::string text(const char* t) { return t != nullptr ? t : "-"; }

// Bit m selects names[m], so the table must keep the order of the enum's values, and the list
// comes out in that order, not the source's. The flag alone decides on the braces: a true flag
// with no bits set would give " {}".
std::string modifiers(modifier_set set, bool has_modifiers) {
  if (!has_modifiers) return "";
  static const char* const names[] = {"public", "private", "protected", "static",
                                      "final", "synchronized", "volatile",
                                      "transient", "native", "abstract"};
  // The opening " {" is two characters long, so a size above 2 means a name is already there and
  // needs a space after it: " {public static}".
  std::string list = " {";
  for (int m = 0; m < 10; ++m)
    if (set & modifier_bit(static_cast<modifier>(m)))
      list += std::string(list.size() > 2 ? " " : "") + names[m];
  return list + "}";
}

const char* kind_name(type_kind kind) {
  return kind == type_kind::interface_type ? "interface" : "class";
}

}  // namespace

// The receiver records every place, as a run that asks for them.
bool report_wants_places() { return true; }
void report_package(const char* name) { events.push_back("package " + text(name)); }
void report_modifier(modifier m) { events.push_back("modifier " + std::to_string(m)); }
void report_type_begin(const type_event& type) {
  // Lines count from 1 and columns from 0: in "interface I" ten characters precede the name, hence
  // 1:10.
  source_place place = type.place;
  events.push_back(std::string("begin ") + (type.local ? "local " : "") +
                   kind_name(type.kind) + " " + type.name +
                   " " + std::to_string(place.line) + ":" +
                   std::to_string(place.column) +
                   modifiers(type.modifiers, type.has_modifiers));
}
void report_type_end(const type_event& type) {
  events.push_back(std::string("end ") + kind_name(type.kind) + " " + type.name);
}
// A method is reported before its body: in the nested case, "method - m(-)" comes ahead of the
// events for class C inside m.
void report_method(const method_event& method) {
  events.push_back("method " + text(method.result_type) + " " + method.name + "(" +
                   text(method.parameter_types) + ")" +
                   modifiers(method.modifiers, method.has_modifiers));
}
// Unlike a method, a constructor is reported after its body: "A() { class M {} }" gives M's begin
// and end first, then the constructor line.
void report_constructor(const constructor_event& constructor) {
  events.push_back("constructor " + std::string(constructor.name) + "(" +
                   text(constructor.parameter_types) + ")" +
                   modifiers(constructor.modifiers, constructor.has_modifiers));
}
void report_anonymous_begin() { events.push_back("begin anonymous"); }
void report_anonymous_end() { events.push_back("end anonymous"); }
// Leaves no line, so a source with case labels would show nothing of them in its expected list.
void report_case_label() {}
// The expected lists have this event just for declarations with modifiers: "public int f; int g;"
// gives the single line "field {public}".
void report_variables(const variables_event& variables) {
  events.push_back(std::string(variables.kind == variables_kind::field ? "field"
                                                                       : "local") +
                   modifiers(variables.modifiers, variables.has_modifiers));
}

namespace {

std::vector<std::string> events_of(const std::string& source) {
  static bool set_up = false;
  // The run, the scratch pool and the scan context are set up once and serve all later sources;
  // what belongs to one source is started and released on every call below.
  if (!set_up) {
    static parser_run test_run = {};
    run = &test_run;
    scratch_pool_init();
    java_new_scan_context();
    set_up = true;
  }
  events.clear();
  input_load(reinterpret_cast<const unsigned char*>(source.data()), source.size());
  java_start_file();
  // EXPECT lets the function go on after a failed parse, so the file's memory is still released.
  EXPECT_EQ(java11_parse(), 0);
  release_file_memory();
  return events;
}

using list = std::vector<std::string>;

// The expected list is compared whole, so a missing, extra or misplaced event fails the case.
struct events_case {
  const char* name;
  const char* source;
  list expected;
};

TEST(ReportEvents, ComeInSourceOrderWithTheirTextsPlacesAndModifiers) {
  // Modifier events are recorded as numbers, so the expected lines are built from the same enum
  // constants.
  const std::string m_public = "modifier " + std::to_string(modifier_public);
  const std::string m_static = "modifier " + std::to_string(modifier_static);
  const std::string m_final = "modifier " + std::to_string(modifier_final);
  // Two results worth tracing: "byte b, double[] d[]" gives "int,[double", as byte is carried as
  // int and only the brackets after d count. The tab before C stands at column 49 and the next
  // multiple of 8 is 56, hence 1:56.
  const events_case cases[] = {
      {"a package, a class and its main method",
       "package a.b;\npublic class Main {\n"
       "  public static void main(java.lang.String[] args) {}\n}\n",
       {"package a.b", m_public, "begin class Main 2:13 {public}", m_public,
        m_static, "method - main([java.lang.String) {public static}",
        "end class Main"}},
      {"an interface, begun at its name and ended after its body; brackets "
       "after a primitive type add no dimension",
       "interface I extends J, K {\n\tint f(byte b, double[] d[]);\n}",
       {"begin interface I 1:10", "method int f(int,[double)",
        "end interface I"}},
      {"nested and local types, the last after a tab (stops every 8 columns)",
       "class A { static class B { void m() { final class\tC {} } } }",
       {"begin class A 1:6", m_static, "begin class B 1:23 {static}",
        "method - m(-)", m_final, "begin local class C 1:56 {final}",
        "end class C", "end class B", "end class A"}},
      {"anonymous bodies of every form of instance creation, a type in one, "
       "local classes in initializers and constructors",
       "class A { { class L {} } A() { class M {} }\n"
       "  Object a = new Object() { class N {} }, b = new B(1) {},\n"
       "    c = x.new C() {}, d = x.new D(2) { interface I {} }, e = new E(); }",
       {"begin class A 1:6", "begin local class L 1:18", "end class L",
        "begin local class M 1:37", "end class M", "constructor A(-)",
        "begin anonymous", "begin class N 2:34", "end class N", "end anonymous",
        "begin anonymous", "end anonymous", "begin anonymous", "end anonymous",
        "begin anonymous", "begin interface I 3:49", "end interface I",
        "end anonymous", "end class A"}},
      {"constructors, fields and locals; parameters' modifiers belong to none",
       "class A {\n  A(final int x) {}\n  private A() {};\n"
       "  public int f; int g;\n  void m() { final int y = 0; int z; }\n}",
       {"begin class A 1:6", m_final, "constructor A(int)",
        "modifier " + std::to_string(modifier_private),
        "constructor A(-) {private}", m_public, "field {public}",
        "method - m(-)", m_final, "local {final}", "end class A"}},
  };
  for (const events_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(events_of(c.source), c.expected);
  }
}

}  // namespace

// The report events: what the grammar actions tell the report layer about
// the declarations of the file being parsed.  The actions of every grammar
// emit them as the parser reduces; the report layer (report/report.h) turns
// them into the output lines.  Nothing here prints or reads an option, and
// an action never prints: a new report or output format changes the report
// layer alone, a new language level adds events or kinds here.
//
// Contracts that hold for every event:
// - Events come in source order, as the rules that emit them are reduced,
//   between report_file_begin and report_file_end of one file, on the
//   thread that parses it.
// - Every text (names, type texts, parameter lists) stays valid and
//   unchanged until report_file_end; the report layer may keep the pointer
//   until then and never writes through it.  Type texts are as the source
//   spells them, dots and all, with one "[" before the type per array
//   dimension ("[java.lang.String"); primitive types are spelled by the
//   grammar ("int" for every integral type at level 1.1, "double" for
//   every floating one), and at level 1.1 brackets right after a
//   primitive type ("int[] a") add no dimension, those after the name do.
// - A parse that stops at a syntax error simply ends the events: a type
//   begun may never be ended.  So may one whose declaration the parser's
//   error recovery drops, and then the events go on; report_type_end is
//   passed the very record that report_type_begin was, so that a report
//   can tell which type ends.
#ifndef JDECLS_REPORT_EVENTS_H
#define JDECLS_REPORT_EVENTS_H

#include <cstddef>
#include <cstdint>

// The kinds of type declaration.  Level 1.1 declares classes and
// interfaces only.
enum class type_kind : uint8_t {
  class_type,
  interface_type,
  enum_type,
  record_type,
  annotation_type,
  anonymous_class,  // an instance creation's class body (the model's only)
};

// The modifiers, as bits of a modifier_set.
enum modifier : uint8_t {
  modifier_public,
  modifier_private,
  modifier_protected,
  modifier_static,
  modifier_final,
  modifier_synchronized,
  modifier_volatile,
  modifier_transient,
  modifier_native,
  modifier_abstract,
  modifier_strictfp,
  modifier_default,
  modifier_sealed,
  modifier_non_sealed,
};
using modifier_set = uint32_t;
constexpr modifier_set modifier_bit(modifier m) { return modifier_set{1} << m; }

// Where a name stands: its line, from 1, and its display column, from 0, as
// the scanner places its tokens.
struct source_place {
  size_t line;
  long column;
};

// A type declaration, for its begin and its end.
struct type_event {
  type_kind kind;
  const char* name;  // its simple name
  // Where the name stands, taken as the name was read, when the report
  // wants places (report_wants_places); else line 1, column 0.
  source_place place;
  modifier_set modifiers;  // of the declaration's modifier list
  bool has_modifiers;      // whether it has a modifier list
  // Declared directly in a block (a local type); at level 25, a record's
  // number of components.
  bool local = false;
  int record_components = 0;
  // Where the closing brace of its body stands, set just before
  // report_type_end when the report wants places (taken as the brace was
  // read); else line 0.
  source_place end = {0, 0};
};

// A method header, once its throws clause is read and before its body.
struct method_event {
  const char* name;
  const char* result_type;  // none for void
  const char* parameter_types;  // the types joined by ","; none for ()
  modifier_set modifiers;
  bool has_modifiers;
  // Level 25 spells no type texts (result_type is only told apart from
  // void, parameter_types is none): it gives whether the method has a
  // body, its number of parameters (a receiver parameter not counted) and
  // whether that is exactly one of type String[], String..., or the same
  // with java.lang.String, brackets after the name included.
  bool has_body;
  int parameter_count;
  bool one_string_array;
  // Where the name stands, for a method named main when the report wants
  // places (taken as the name was read); else line 0.
  source_place place = {0, 0};
};

// A constructor, once its body is read.
struct constructor_event {
  const char* name;
  const char* parameter_types;  // the types joined by ","; none for ()
  modifier_set modifiers;
  bool has_modifiers;
  // Level 25: the number of parameters (none spelled), and whether it is a
  // record's compact constructor (whose parameters are the components).
  // Level 25 reports a constructor once its header is read.
  int parameter_count = 0;
  bool compact = false;
};

// Field or local variable declarations, once the whole declaration is read.
enum class variables_kind : uint8_t { field, local };
struct variables_event {
  variables_kind kind;
  modifier_set modifiers;
  bool has_modifiers;
};

// Whether the report of the run needs places: where a parse stopped and
// where the names of types stand.  The run works them out only for a
// report or a warning that needs them.
bool report_wants_places();

// Whether the report names class files: their numbers follow the order
// the compiler attributes the code in, which the actions then tell
// (report_attribution_order).
bool report_wants_class_order();

// The number of types the file's model holds, anonymous classes and the
// implicit class included: the index the next one begun takes.
size_t report_types_begun();

// Types i with first <= i < end, by the index they took as they began.
struct type_block {
  int first;
  int end;
};
// The compiler attributes the types of blocks[0 .. count) in that order,
// which is not the order they began in: the blocks are not empty and
// together cover one range without gaps, which holds every type begun
// inside the code they stand for (an expression's classes move as one
// block; a block's own order was told before, when it differs).
void report_attribution_order(const type_block* blocks, size_t count);

// The package declaration's dotted name; at most once per file, before
// every other event.
void report_package(const char* name);

// One modifier of a modifier list, as it is read, before the event of the
// declaration it belongs to (which comes only once the declaration, or its
// header, is read; a parameter's modifiers belong to no event).
void report_modifier(modifier m);

// A type's header: its name is read, and report_type_end follows once its
// body is read, with the same fields.  Types nest: the events of the
// members, nested and local types come in between.
void report_type_begin(const type_event& type);
void report_type_end(const type_event& type);

void report_method(const method_event& method);
void report_constructor(const constructor_event& constructor);
void report_variables(const variables_event& variables);

// The body of an anonymous class (an instance creation's, and at level 25
// an enum constant's) begins and ends; the events of the members and types
// declared in it come in between.
void report_anonymous_begin();
void report_anonymous_end();
// Level 25.  A field or method of the top level of a compact source file
// begins, its type read (before anything declared in it): the first one
// begins the file's implicit class, to which every top-level declaration
// belongs.
void report_top_level_member();
// A switch's case label with a constant or pattern (not `default`) is
// read.
void report_case_label();
// Level 25.  An assert statement is read.
void report_assert();
// Level 25.  The file declares a module (once its name is read).
void report_module();

#endif

// The declarations of one file: the model the report events
// (report/events.h) fill as the file is parsed, and that the printers (the
// line of --list-class and --print-main, the JSON record) and the levels'
// main rules read.
//
//   types[0 .. count)   every type of the file in the order its header (an
//                       anonymous class: its body) begins, anonymous classes
//                       and the implicit class of a compact source file
//                       included; parent is the index of the entry whose
//                       body holds it (-1 at the top level)
//   open                indices of the entries whose bodies are open,
//                       innermost last
//   mains               every main candidate a level's rule found, in
//                       order; those it accepts are the file's main
//                       candidates
//   main                the entry the level's rule chose; -1: none (yet)
//
// Invariants: parent < index for every entry; an entry's texts are the
// events', valid until the file's end; nothing here prints.
#ifndef JDECLS_REPORT_DECLS_H
#define JDECLS_REPORT_DECLS_H

#include <cstddef>

#include "base/memory.h"
#include "report/class_files.h"
#include "report/events.h"

struct decl_type {
  type_kind kind;
  const char* name;      // its simple name; none for an anonymous class
  source_place place;    // of the name (line 1, column 0 when not kept)
  source_place end;      // of the body's end, where known (line 0: not)
  int parent;            // the entry whose body holds it; -1: none
  bool local;            // declared directly in a block
  bool implicit;         // the implicit class of a compact source file
  bool listed;           // the class list names it (listing_point)
  bool ended;            // its body's end came
  const type_event* event;  // what its end is told apart by; none for an
                            // anonymous or implicit class
  // For the main rules.
  modifier_set modifiers;
  int record_components;
  bool declares_constructor;
  bool usable_constructor;  // a declared non-private one without parameters
  bool may_add_synthetic;  // an outermost class that may get synthetic
                           // classes (decls_case_label, decls_assert)
  int order;             // the order the compiler attributes the code that
                         // holds it in: the number of entries begun before
                         // it, unless the level's actions moved it
};

// A method a level's main rule takes for a main method of `type`, where
// its name stands (line 0: not kept); accepted once the rule found that it
// can be run (level 25 decides it at the file's end).
struct main_candidate {
  int type;
  bool is_static;
  source_place place;
  bool accepted;
};

struct file_decls;

// What the model tells a printer as the events come: a type is listed, the
// main answer is found.  The line printer writes as they come, so that a
// file's report never has to be held whole.
struct decls_printer {
  void (*listed)(const file_decls& decls, int type);
  void (*main_found)(const file_decls& decls);
};

// A level's main rule: it sees the events the model does not keep (the
// modifiers one by one, methods, constructors, variables), reads and adds
// to the model, and chooses the main answer (decls_choose_main); on_file_end
// comes after the last event.  Any hook may be none.
struct main_rule {
  void (*on_modifier)(file_decls& decls, modifier m);
  void (*on_type_begin)(file_decls& decls, const type_event& type);
  void (*on_type_end)(file_decls& decls, const type_event& type);
  void (*on_method)(file_decls& decls, const method_event& method);
  void (*on_constructor)(file_decls& decls, const constructor_event& c);
  void (*on_variables)(file_decls& decls, const variables_event& variables);
  void (*on_file_end)(file_decls& decls);
};

struct file_decls {
  const char* path;
  const char* package;  // none without a package declaration
  record_array<decl_type> types;
  record_array<int> open;
  record_array<main_candidate> mains;
  int main;
  int implicit_class;  // the implicit class's entry; -1: none
  int listed_last;     // the entry listed most recently; -1: none
  int rule_count;      // the main rule's own counter
  const main_rule* rule;
  const decls_printer* printer;
  bool module;  // the file declares a module
  // Each attribution order told (decls_attribution_order): a block
  // {-1, count}, then its count blocks.
  record_array<type_block> attribution;
};

// Empties the model for the file named `path`, keeping its storage.
void decls_begin(file_decls& decls, const char* path, const main_rule* rule,
                 const decls_printer* printer);

// The compiler attributes the entries of blocks[0 .. count) in that order
// (report_attribution_order): kept, and applied to the entries' order
// keys by decls_class_files.
void decls_attribution_order(file_decls& decls, const type_block* blocks,
                             size_t count);

// The innermost entry whose body is open; -1: none.
inline int decls_open_type(const file_decls& decls) {
  return decls.open.count == 0 ? -1 : decls.open.back();
}

// Whether a type of `kind` is listed once its header is read (classes,
// enums, records), or else once its body is (interfaces and annotation
// interfaces).  Anonymous classes are never listed.
bool listed_at_header(type_kind kind);

// The main answer is `type`, unless one was chosen before.
void decls_choose_main(file_decls& decls, int type);

// The events of report/events.h, each the model's step and then the main
// rule's; the report layer hands them to the file's model.
void decls_package(file_decls& decls, const char* name);
void decls_modifier(file_decls& decls, modifier m);
void decls_type_begin(file_decls& decls, const type_event& type);
void decls_type_end(file_decls& decls, const type_event& type);
void decls_anonymous_begin(file_decls& decls);
void decls_anonymous_end(file_decls& decls);
void decls_top_level_member(file_decls& decls);
void decls_method(file_decls& decls, const method_event& method);
void decls_constructor(file_decls& decls, const constructor_event& c);
void decls_variables(file_decls& decls, const variables_event& variables);

void decls_module(file_decls& decls);
// A case label (a switch on an enum gets a synthetic map holder), an
// assert (one whose innermost class is an interface gets a synthetic
// holder of its flag): the outermost class the code belongs to may have
// synthetic classes.
void decls_case_label(file_decls& decls);
void decls_assert(file_decls& decls);

// The outermost class that the code being read belongs to: the implicit
// class of a compact source file for its top level; -1: none.
int decls_outermost(const file_decls& decls);

// Whether the entry is a local or an anonymous class, whose class file is
// numbered.
inline bool decl_numbered(const decl_type& type) {
  return type.local || type.kind == type_kind::anonymous_class;
}

// Whether the entry compiles to a class file: all but the implicit class
// of a compact source file that has no name (a file named `.java`).
bool decl_has_class_file(const file_decls& decls, int type);

// The flat names of the file's class files (report/class_files.h), name i
// that of entry i, a compact source file's top-level types as members of
// its implicit class.  `entries` is the caller's scratch.
void decls_class_files(const file_decls& decls,
                       record_array<class_file_entry>& entries,
                       class_file_names& names);

// Whether the entry has a canonical and a binary name: not an anonymous
// or local class, nor inside one.
bool decl_named(const file_decls& decls, int type);

#endif

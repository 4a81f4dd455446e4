// The class files a source compiles to, named as javac 25 names them.
//
// The input is small and level-independent: one entry per class of the
// file (top-level, member, local and anonymous classes, interfaces, enums,
// records and annotation interfaces alike), each with
//   name       its simple name; none for an anonymous class
//   enclosing  a member: the entry it is a member of; a local or anonymous
//              class: the innermost class whose code holds it (lambda
//              bodies are transparent; an anonymous class's constructor
//              arguments and enclosing expression belong to the outer
//              class); -1: a top-level type
//   numbered   a local or anonymous class
//   order      among the numbered entries, the order the compiler
//              attributes them in: smaller first, ties by index
//
// The names:
// - a top-level type T is T, a member M of C is C$M (all in the file's
//   package: a class file's path is the package's, its dots written "/",
//   then "/" and the name, which the printers write, so that a long
//   package is not held once per name);
// - a numbered entry L (an anonymous class: L empty) whose enclosing class
//   is E is E$<n>L, with one counter per (E, L) counting from 1: n is the
//   first number from the counter on whose name no type of the file has
//   taken (the top-level and member types, and the numbered ones named
//   before it).
// Synthetic classes (an enum switch's map holder, an interface's assert
// holder) are not named here: they depend on types the file does not
// declare, and take their numbers after all others on the outermost class.
//
// Work and storage are linear in the number of entries and the length of
// their names.
#ifndef JDECLS_REPORT_CLASS_FILES_H
#define JDECLS_REPORT_CLASS_FILES_H

#include <cstddef>

#include "base/memory.h"

struct class_file_entry {
  const char* name;
  int enclosing;
  bool numbered;
  int order;
};

// The flat names of a file's entries, after the package: name i is
// text.items + at[i], ending in a zero.  The storage of the naming
// (name_class_files) and of the attribution order (decls_class_files,
// report/decls.h) is made by their first call and kept with the names.
struct class_naming;
struct attribution_scratch;
struct class_file_names {
  record_array<char> text;
  record_array<size_t> at;
  class_naming* naming;
  attribution_scratch* attribution;
};

// Names entries[0 .. count) of a file.  Every enclosing index is below
// count, and the enclosing chains hold no cycle.
void name_class_files(const class_file_entry* entries, size_t count,
                      class_file_names& names);

inline const char* class_file_name(const class_file_names& names, size_t i) {
  return names.text.items + names.at[i];
}

#endif

// Inputs made up for the benchmarks: a Java-like text for the hot loops, and
// the hostile shapes whose cost must stay linear in their size.
#ifndef JDECLS_BENCH_HOSTILE_INPUTS_H
#define JDECLS_BENCH_HOSTILE_INPUTS_H

#include <cstddef>
#include <string>

// About `size` bytes of ordinary Java: a package, imports, classes with
// fields, methods, comments, strings and numbers, every identifier distinct
// enough to exercise the keyword table and the identifier copies.
std::string synthetic_java(size_t size);

// Each of these is about `size` bytes.  All but the backslashes are valid
// Java that the parser accepts to the end.
std::string one_long_line(size_t size);      // class A { int a0 = 0; ... } on one line
std::string backslashes(size_t size);        // nothing but backslashes
std::string one_block_comment(size_t size);  // /* many lines of text */ class A {}
std::string one_doc_comment(size_t size);    // /** the same, as a doc comment */
std::string one_string_literal(size_t size); // class A { String s = "..."; }
std::string long_import(size_t size);        // import a.a.a...a; class Z {}
std::string long_field_type(size_t size);    // class Z { a.a.a...a x; }
std::string many_brackets(size_t size);      // class Z { int[][]...[] x; }
std::string many_parameters(size_t size);    // class Z { void f(int a0, int a1, ...) {} }

// class A { int x = ((( ... 1 ... ))); } with `depth` parentheses.
std::string deep_parentheses(size_t depth);

#endif

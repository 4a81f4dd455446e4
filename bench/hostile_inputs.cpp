/*
 * Builds Java source texts in memory: one of varied classes, the others each stretching a single
 * construct, such as a line, a comment, a literal or a dotted name. Apart from the backslashes and
 * the nested parentheses, made in one step, a text grows from an opening by whole pieces until it
 * is near the requested size, so sizes are approximate. The functions share no changing state, and
 * equal arguments give equal texts.
 */
#include "bench/hostile_inputs.h"

#include <cstdio>
#include <string>

std::string synthetic_java(size_t size) {
  std::string text =
      "package org.example.bench;\n\n"
      "import java.util.Vector;\nimport java.io.*;\n\n";
  char chunk[1024];
  for (unsigned n = 0; text.size() < size; ++n) {
    // The returned length counts the whole entry even if it was cut short, so chunk must stay
    // larger than the longest entry. The hex argument wraps modulo 2^32: n = 2 gives 0x3c6ef362.
    int length = snprintf(
        chunk, sizeof chunk,
        "/**\n * Holds entry %u of the table.\n * @see Vector\n */\n"
        "public class Entry%u extends Base%u implements Runnable {\n"
        "  private static final int LIMIT_%u = 0x%x;\n"
        "  protected String name%u = \"entry \\\"%u\\\" of the table\\n\";\n"
        "  double weight = %u.5e-3;  // a trailing comment\n\n"
        "  public Entry%u(int count, char mark) {\n"
        "    super(count);\n"
        "    for (int i = 0; i < count && i <= LIMIT_%u; i++) {\n"
        "      weight += (i * 3 + count) / 7.0 - 'x';\n"
        "      if (mark != '\\t') name%u = name%u + mark;\n"
        "    }\n  }\n\n"
        "  public void run() {\n"
        "    /* several statements */\n"
        "    Vector items = new Vector();\n"
        "    items.addElement(new Integer(%u));\n"
        "    try { process(items, weight >> 2); }\n"
        "    catch (IOException e) { throw new RuntimeException(e.getMessage()); }\n"
        "  }\n\n"
        "  static class Inner%u { long[] values = { 1L, 2L, %uL }; }\n"
        "}\n\n",
        n, n, n, n, n * 2654435761u, n, n, n, n, n, n, n, n, n, n);
    text.append(chunk, static_cast<size_t>(length));
  }
  return text;
}

std::string one_long_line(size_t size) {
  std::string text = "class A {";
  char field[64];
  for (unsigned n = 0; text.size() + 2 < size; ++n) {
    // No piece holds a line end. For size 20, the 9-byte opening takes one 12-byte field, and the
    // closing makes 23.
    int length = snprintf(field, sizeof field, " int a%u = %u;", n, n);
    text.append(field, static_cast<size_t>(length));
  }
  text += " }";
  return text;
}

std::string backslashes(size_t size) { return std::string(size, '\\'); }

static std::string comment(size_t size, const char* open) {
  std::string text = open;
  // No star here is directly followed by a slash, which would end the comment early.
  static const char line[] =
      " * text with * stars, / slashes, \"quotes\" and \\u0041 escapes\n";
  while (text.size() + sizeof line + 16 < size) text += line;
  text += " */ class A {}\n";
  return text;
}

std::string one_block_comment(size_t size) { return comment(size, "/*\n"); }
std::string one_doc_comment(size_t size) { return comment(size, "/**\n"); }

std::string one_string_literal(size_t size) {
  std::string text = "class A { String s = \"";
  // Only whole pieces are added, so no escape is split before the closing quote.
  static const char piece[] = "plain text, \\\"quoted\\\", \\\\ and \\t; ";
  while (text.size() + sizeof piece + 8 < size) text += piece;
  text += "\"; }\n";
  return text;
}

std::string deep_parentheses(size_t depth) {
  // The argument counts levels, not bytes: depth 3 gives (((1))).
  return "class A { int x = " + std::string(depth, '(') + "1" +
         std::string(depth, ')') + "; }\n";
}

// `before`, then `piece` repeated (the first time without its first
// `skip` bytes) until the text is about `size` bytes long, then `after`.
static std::string repeated(const char* before, const std::string& piece,
                            size_t skip, const char* after, size_t size) {
  std::string text = before;
  text.append(piece, skip, std::string::npos);
  while (text.size() + piece.size() + 16 < size) text += piece;
  text += after;
  return text;
}

std::string long_import(size_t size) {
  // Skipping 1 drops the first dot: "import a.a.a", not "import .a.a".
  return repeated("import ", ".a", 1, "; class Z {}\n", size);
}

std::string long_field_type(size_t size) {
  return repeated("class Z { ", ".a", 1, " x; }\n", size);
}

std::string many_brackets(size_t size) {
  return repeated("class Z { int", "[]", 0, " x; }\n", size);
}

std::string many_parameters(size_t size) {
  std::string text = "class Z { void f(int a0";
  char parameter[32];
  // The opening already holds a0, so counting starts at 1. The 24 bytes cover the longest
  // parameter (17) and the closing (7).
  for (unsigned n = 1; text.size() + 24 < size; ++n) {
    int length = snprintf(parameter, sizeof parameter, ", int a%u", n);
    text.append(parameter, static_cast<size_t>(length));
  }
  text += ") {} }\n";
  return text;
}

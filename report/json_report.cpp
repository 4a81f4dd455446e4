#include "report/json_report.h"

#include <cstring>

#include "base/memory.h"
#include "base/output.h"
#include "report/json_text.h"

namespace {

// A type of the record.  Its texts are the events', valid until the
// file's end.
struct json_type {
  type_kind kind;
  const char* name;
  source_place place;  // of the name: line from 1, column from 0
  int parent;          // the type it is a member of; -1: none
  bool named;          // it has a canonical and a binary name
  bool reported;
  bool implicit;       // the implicit class of a compact source file
  const type_event* event;  // what its end is told apart by
};

// Marks an anonymous class body among the open types.
constexpr int ANONYMOUS = -1;

// An array that grows by doubling; its block is kept from file to file.
template <class T>
struct growing_array {
  T* items;
  size_t count;
  size_t capacity;
  void push(const T& item) {
    if (count == capacity) {
      capacity = capacity < 16 ? 16 : capacity * 2;
      items = static_cast<T*>(realloc_checked(items, capacity * sizeof(T)));
    }
    items[count++] = item;
  }
};

// The record of the file being parsed, emptied by json_file_begin.
struct json_record {
  const char* path;
  const char* level;
  const char* package;  // none without a package declaration
  growing_array<json_type> types;
  // The types and anonymous bodies whose bodies are open, innermost last:
  // indices of types, or ANONYMOUS.
  growing_array<int> open;
  int implicit;  // the implicit class's index; -1: none
  const char* main_package;
  const char* main_name;  // none: no main answer
  bool stopped;
  parse_stop stop;
};
thread_local json_record record;
// The record's line, and a name being joined; kept from file to file.
thread_local json_buffer line;
thread_local json_buffer joined;

void put_string(const char* text) {
  if (text == nullptr)
    json_put_text(&line, "null");
  else
    json_put_string(&line, text, strlen(text));
}

// The canonical name of a named type (with member '.'), or its binary
// name (with member '$'), quoted.
void put_name(const json_type& type, char member) {
  thread_local growing_array<const json_type*> chain;
  chain.count = 0;
  for (const json_type* t = &type;; t = &record.types.items[t->parent]) {
    chain.push(t);
    if (t->parent < 0) break;
  }
  // In a compact source file the top-level types are its implicit class's
  // members.
  if (record.implicit >= 0 && !chain.items[chain.count - 1]->implicit)
    chain.push(&record.types.items[record.implicit]);
  joined.length = 0;
  if (record.package != nullptr) {
    json_put_text(&joined, record.package);
    json_put_char(&joined, '.');
  }
  for (size_t i = chain.count; i-- > 0;) {
    json_put_text(&joined, chain.items[i]->name);
    if (i > 0) json_put_char(&joined, member);
  }
  json_put_string(&line, joined.bytes, joined.length);
}

const char* kind_name(type_kind kind) {
  switch (kind) {
    case type_kind::class_type: return "class";
    case type_kind::interface_type: return "interface";
    case type_kind::enum_type: return "enum";
    case type_kind::record_type: return "record";
    case type_kind::annotation_type: return "annotation";
  }
  return "class";
}

const char* reason_name(stop_reason reason) {
  switch (reason) {
    case stop_reason::syntax_error: return "syntax_error";
    case stop_reason::stack_limit: return "stack_limit";
    case stop_reason::invalid_character: return "invalid_character";
  }
  return "syntax_error";
}

// Hands the record's text made so far to the output, so that a record of
// many long names is never held whole (the output writes a long line out
// as it grows, as it does for --list-class).
constexpr size_t LINE_PIECE = 4096;
void pass_line_on() {
  output_put_text(line.bytes);
  line.length = 0;
  line.bytes[0] = '\0';
}

void put_type(const json_type& type) {
  json_put_text(&line, "{\"kind\":\"");
  json_put_text(&line, kind_name(type.kind));
  json_put_text(&line, "\",\"name\":");
  put_string(type.name);
  json_put_text(&line, ",\"canonical\":");
  if (type.named)
    put_name(type, '.');
  else
    json_put_text(&line, "null");
  json_put_text(&line, ",\"binary\":");
  if (type.named)
    put_name(type, '$');
  else
    json_put_text(&line, "null");
  if (type.implicit) {
    json_put_text(&line, ",\"line\":null,\"column\":null}");
    return;
  }
  json_put_text(&line, ",\"line\":");
  json_put_number(&line, type.place.line);
  json_put_text(&line, ",\"column\":");
  json_put_number(&line, static_cast<unsigned long long>(type.place.column) + 1);
  json_put_char(&line, '}');
}

void put_record() {
  json_put_text(&line, "{\"path\":");
  json_put_path(&line, record.path);
  json_put_text(&line, ",\"level\":\"");
  json_put_text(&line, record.level);
  json_put_text(&line, "\",\"package\":");
  put_string(record.package);
  json_put_text(&line, ",\"types\":[");
  bool first = true;
  for (size_t i = 0; i < record.types.count; ++i) {
    if (!record.types.items[i].reported) continue;
    if (!first) json_put_char(&line, ',');
    first = false;
    put_type(record.types.items[i]);
    if (line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_text(&line, "],\"main\":");
  if (record.main_name == nullptr) {
    json_put_text(&line, "null");
  } else {
    joined.length = 0;
    if (record.main_package != nullptr) {
      json_put_text(&joined, record.main_package);
      json_put_char(&joined, '.');
    }
    json_put_text(&joined, record.main_name);
    json_put_string(&line, joined.bytes, joined.length);
  }
  json_put_text(&line, ",\"stopped\":");
  if (!record.stopped) {
    json_put_text(&line, "null");
  } else {
    json_put_text(&line, "{\"line\":");
    json_put_number(&line, record.stop.line);
    json_put_text(&line, ",\"column\":");
    json_put_number(&line, static_cast<unsigned long long>(record.stop.column));
    json_put_text(&line, ",\"reason\":\"");
    json_put_text(&line, reason_name(record.stop.reason));
    json_put_text(&line, "\"}");
  }
  json_put_text(&line, "}\n");
}

}  // namespace

void json_file_begin(const char* path, const char* level) {
  record.path = path;
  record.level = level;
  record.package = nullptr;
  record.types.count = 0;
  record.open.count = 0;
  record.implicit = -1;
  record.main_package = record.main_name = nullptr;
  record.stopped = false;
}

void json_file_end() {
  line.length = 0;
  put_record();
  pass_line_on();
  json_file_begin(nullptr, nullptr);
}

void json_package(const char* name) { record.package = name; }

void json_type_begin(const type_event& type, bool reported) {
  int parent = record.open.count > 0 ? record.open.items[record.open.count - 1] : -1;
  bool in_anonymous = record.open.count > 0 && parent == ANONYMOUS;
  bool named = !type.local && !in_anonymous &&
               (parent < 0 || record.types.items[parent].named);
  record.types.push({type.kind, type.name, type.name_place,
                     in_anonymous ? -1 : parent, named, reported, false, &type});
  record.open.push(static_cast<int>(record.types.count) - 1);
}

// The type is reported, and its body ends, and with it those of every type
// and anonymous class begun inside it whose ends never came (dropped by
// the parser's error recovery).
void json_type_end(const type_event& type) {
  for (size_t depth = record.open.count; depth-- > 0;) {
    int index = record.open.items[depth];
    if (index < 0 || record.types.items[index].event != &type) continue;
    record.types.items[index].reported = true;
    record.open.count = depth;
    return;
  }
  // Not open (an anonymous end that never matched its begin closed it):
  // still reported.
  for (size_t i = record.types.count; i-- > 0;) {
    if (record.types.items[i].event != &type) continue;
    record.types.items[i].reported = true;
    return;
  }
}

void json_implicit_class(const char* name) {
  record.types.push({type_kind::class_type, name, {0, 0}, -1, true, true, true,
                     nullptr});
  record.implicit = static_cast<int>(record.types.count) - 1;
}

void json_anonymous_begin() { record.open.push(ANONYMOUS); }

// Ends the innermost anonymous body, and the types begun inside it.
void json_anonymous_end() {
  for (size_t depth = record.open.count; depth-- > 0;) {
    if (record.open.items[depth] != ANONYMOUS) continue;
    record.open.count = depth;
    return;
  }
}

void json_main(const char* package, const char* name) {
  record.main_package = package;
  record.main_name = name;
}

void json_stop(const parse_stop& stop) {
  record.stopped = true;
  record.stop = stop;
}

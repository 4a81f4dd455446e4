#include "report/json_report.h"

#include <cstring>
#include <string>
#include <vector>

#include "driver/output.h"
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
  const type_event* event;  // what its end is told apart by
};

// Marks an anonymous class body among the open types.
constexpr int ANONYMOUS = -1;

// The record of the file being parsed: reset by json_file_begin and
// json_file_end.
struct json_record {
  const char* path;
  const char* level;
  const char* package;  // none without a package declaration
  std::vector<json_type> types;
  // The types and anonymous bodies whose bodies are open, innermost last:
  // indices of types, or ANONYMOUS.
  std::vector<int> open;
  const char* main_package;
  const char* main_name;  // none: no main answer
  bool stopped;
  parse_stop stop;
};
thread_local json_record record;
thread_local std::string line;  // the record's line, kept from file to file

void append_text(const char* text) {
  json_append_string(line, text, strlen(text));
}

void append_number(const char* key, unsigned long long value) {
  line += key;
  line += std::to_string(value);
}

// The canonical name of a named type (with member '.'), or its binary
// name (with member '$'), quoted.
void append_name(const json_type& type, char member) {
  thread_local std::vector<const json_type*> chain;
  thread_local std::string name;
  chain.clear();
  for (const json_type* t = &type;;
       t = &record.types[static_cast<size_t>(t->parent)]) {
    chain.push_back(t);
    if (t->parent < 0) break;
  }
  name.clear();
  if (record.package != nullptr) {
    name += record.package;
    name += '.';
  }
  for (size_t i = chain.size(); i-- > 0;) {
    name += chain[i]->name;
    if (i > 0) name += member;
  }
  json_append_string(line, name.data(), name.size());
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

void append_type(const json_type& type) {
  line += "{\"kind\":\"";
  line += kind_name(type.kind);
  line += "\",\"name\":";
  append_text(type.name);
  line += ",\"canonical\":";
  if (type.named)
    append_name(type, '.');
  else
    line += "null";
  line += ",\"binary\":";
  if (type.named)
    append_name(type, '$');
  else
    line += "null";
  append_number(",\"line\":", type.place.line);
  append_number(",\"column\":", static_cast<unsigned long long>(type.place.column) + 1);
  line += '}';
}

void append_record() {
  line += "{\"path\":";
  json_append_path(line, record.path);
  line += ",\"level\":\"";
  line += record.level;
  line += "\",\"package\":";
  if (record.package != nullptr)
    append_text(record.package);
  else
    line += "null";
  line += ",\"types\":[";
  bool first = true;
  for (const json_type& type : record.types) {
    if (!type.reported) continue;
    if (!first) line += ',';
    first = false;
    append_type(type);
  }
  line += "],\"main\":";
  if (record.main_name == nullptr) {
    line += "null";
  } else {
    std::string answer;
    if (record.main_package != nullptr)
      answer = std::string(record.main_package) + ".";
    answer += record.main_name;
    json_append_string(line, answer.data(), answer.size());
  }
  line += ",\"stopped\":";
  if (!record.stopped) {
    line += "null";
  } else {
    append_number("{\"line\":", record.stop.line);
    append_number(",\"column\":", static_cast<unsigned long long>(record.stop.column));
    line += ",\"reason\":\"";
    line += reason_name(record.stop.reason);
    line += "\"}";
  }
  line += "}\n";
}

}  // namespace

void json_file_begin(const char* path, const char* level) {
  record.path = path;
  record.level = level;
  record.package = nullptr;
  record.types.clear();
  record.open.clear();
  record.main_package = record.main_name = nullptr;
  record.stopped = false;
}

void json_file_end() {
  line.clear();
  append_record();
  output_put_text(line.c_str());
  json_file_begin(nullptr, nullptr);
}

void json_package(const char* name) { record.package = name; }

void json_type_begin(const type_event& type, bool reported) {
  int parent = -1;
  bool in_anonymous = false;
  if (!record.open.empty()) {
    parent = record.open.back();
    in_anonymous = parent == ANONYMOUS;
  }
  bool named = !type.local && !in_anonymous &&
               (parent < 0 || record.types[static_cast<size_t>(parent)].named);
  record.types.push_back({type.kind, type.name, type.name_place(),
                          in_anonymous ? -1 : parent, named, reported, &type});
  record.open.push_back(static_cast<int>(record.types.size()) - 1);
}

// The type is reported, and its body ends, and with it those of every type
// and anonymous class begun inside it whose ends never came (dropped by
// the parser's error recovery).
void json_type_end(const type_event& type) {
  for (size_t depth = record.open.size(); depth-- > 0;) {
    int index = record.open[depth];
    if (index < 0 || record.types[static_cast<size_t>(index)].event != &type)
      continue;
    record.types[static_cast<size_t>(index)].reported = true;
    record.open.resize(depth);
    return;
  }
  // Not open (an anonymous end that never matched its begin closed it):
  // still reported.
  for (size_t i = record.types.size(); i-- > 0;) {
    if (record.types[i].event != &type) continue;
    record.types[i].reported = true;
    return;
  }
}

void json_anonymous_begin() { record.open.push_back(ANONYMOUS); }

// Ends the innermost anonymous body, and the types begun inside it.
void json_anonymous_end() {
  for (size_t depth = record.open.size(); depth-- > 0;) {
    if (record.open[depth] != ANONYMOUS) continue;
    record.open.resize(depth);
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

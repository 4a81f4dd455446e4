// The level-25 reports over the declaration events.
#include "report/java25_report.h"

#include <cstring>

#include "base/diagnostics.h"
#include "base/memory.h"
#include "base/output.h"
#include "base/settings.h"
#include "report/report.h"
#include "report/events.h"
#include "report/json_report.h"

namespace {

// A type of the file, named or anonymous, with what the launcher's rule
// needs to know of it once its body is read.
struct type_record {
  type_kind kind;
  const char* name;  // none for an anonymous class
  modifier_set modifiers;
  bool local;
  bool implicit;  // the implicit class of a compact source file
  int record_components;
  int parent;  // index of the enclosing type; -1 at the top level
  bool declares_constructor;
  bool usable_constructor;  // a declared non-private one without parameters
};

// A method that qualifies if its type does.
struct main_candidate {
  int type;
  bool is_static;
};

struct report_state {
  const char* path;
  const char* package;
  bool output_begun;
  bool json;  // the record of --format=json in place of the line
  record_array<type_record> types;
  record_array<int> open;  // indices of the types whose bodies are open
  int implicit_class;     // -1: not a compact source file (so far)
  record_array<main_candidate> candidates;
};
thread_local report_state state;

bool has(modifier_set set, modifier m) { return (set & modifier_bit(m)) != 0; }

void begin_output() {
  if (!state.output_begun) {
    if (option_list_filename) {
      output_put_text(state.path);
      output_put_text(": ");
    }
    state.output_begun = true;
  }
}

void list_type(const char* name, bool with_package) {
  if (!option_list_class || state.json) return;
  begin_output();
  if (with_package && state.package != nullptr) {
    output_put_text(state.package);
    output_put_char('.');
  }
  output_put_text(name);
  output_put_char(' ');
}

int open_type() { return state.open.count == 0 ? -1 : state.open.back(); }

int add_type(const type_record& type) {
  state.types.push_back(type);
  int index = static_cast<int>(state.types.count) - 1;
  state.open.push_back(index);
  return index;
}

void close_type() {
  if (state.open.count != 0) --state.open.count;
}

// The file name's last component up to its last dot; none when that is
// empty (a file named `.java`), which names no class.
const char* implicit_class_name() {
  const char* base = strrchr(state.path, '/');
  base = base == nullptr ? state.path : base + 1;
  const char* dot = strrchr(base, '.');
  size_t length = dot == nullptr ? strlen(base) : static_cast<size_t>(dot - base);
  if (length == 0) return nullptr;
  char* name = static_cast<char*>(alloc_kept(length + 1));
  memcpy(name, base, length);
  name[length] = '\0';
  return name;
}

// Whether the launcher can make an instance of `t` and call an instance
// main of it.
bool instantiable(const type_record& t) {
  if (t.implicit) return true;
  if (t.kind != type_kind::class_type && t.kind != type_kind::record_type)
    return false;
  if (has(t.modifiers, modifier_abstract)) return false;
  bool record = t.kind == type_kind::record_type;
  bool placed;
  if (t.parent < 0) {
    placed = state.implicit_class < 0 || record ||
             has(t.modifiers, modifier_static);
  } else {
    type_kind outer = state.types.items[t.parent].kind;
    placed = has(t.modifiers, modifier_static) || record ||
             outer == type_kind::interface_type ||
             outer == type_kind::annotation_type;
  }
  if (!placed) return false;
  if (t.usable_constructor) return true;
  if (t.declares_constructor || has(t.modifiers, modifier_private))
    return false;
  return !record || t.record_components == 0;
}

}  // namespace

void java25_report_file_begin(const char* path) {
  state.path = path;
  state.package = nullptr;
  state.output_begun = false;
  state.json = option_format == report_format::json;
  if (state.json) json_file_begin(path, "25");
  state.types.clear();
  state.open.clear();
  state.implicit_class = -1;
  state.candidates.clear();
}

bool java25_report_file_end() {
  if ((option_print_main || state.json) && !state.output_begun) {
    for (const main_candidate& c : state.candidates) {
      const type_record& t = state.types[c.type];
      if (!c.is_static && !instantiable(t)) continue;
      if (state.json)
        json_main(t.implicit ? nullptr : state.package, t.name);
      else if (t.implicit || state.package == nullptr)
        output_printf("%s", t.name);
      else
        output_printf("%s.%s ", state.package, t.name);
      state.output_begun = true;
      break;
    }
  }
  state.types.clear();
  state.open.clear();
  state.candidates.clear();
  if (state.json) {
    json_file_end();
    return false;
  }
  return state.output_begun;
}

void java25_report_package(const char* name) {
  state.package = name;
  if (state.json) json_package(name);
}

void java25_report_type_begin(const type_event& type) {
  type_record t{type.kind, type.name, type.modifiers, type.local, false,
                type.record_components, open_type(), false, false};
  add_type(t);
  bool at_header = type.kind == type_kind::class_type ||
                   type.kind == type_kind::enum_type ||
                   type.kind == type_kind::record_type;
  if (state.json) json_type_begin(type, at_header);
  if (at_header) list_type(type.name, true);
}

void java25_report_type_end(const type_event& type) {
  if (state.json) json_type_end(type);
  close_type();
  if (type.kind == type_kind::interface_type ||
      type.kind == type_kind::annotation_type)
    list_type(type.name, true);
}

void java25_report_anonymous_begin() {
  type_record t{type_kind::class_type, nullptr, 0, false, false, 0,
                open_type(), false, false};
  add_type(t);
  if (state.json) json_anonymous_begin();
}

void java25_report_anonymous_end() {
  close_type();
  if (state.json) json_anonymous_end();
}

// An implicit class without a name is not listed, and its main methods are
// no answer; its member types are still members, listed as top-level ones
// (no name leads theirs).
void java25_report_top_level_member() {
  if (state.implicit_class >= 0) return;
  const char* name = implicit_class_name();
  type_record t{type_kind::class_type, name, 0, false, true, 0, -1, false,
                false};
  state.types.push_back(t);
  state.implicit_class = static_cast<int>(state.types.size()) - 1;
  if (name == nullptr) {
    if (option_warn_stops)
      report_file_warning(state.path,
                          "a compact source file needs a name before `.java'; "
                          "its implicit class is not listed");
    return;
  }
  if (state.json) json_implicit_class(name);
  list_type(name, false);
}

void java25_report_method(const method_event& m) {
  if (!(option_print_main || state.json) || strcmp(m.name, "main") != 0 ||
      m.result_type != nullptr || !m.has_body ||
      has(m.modifiers, modifier_abstract) ||
      has(m.modifiers, modifier_native) || has(m.modifiers, modifier_private))
    return;
  if (m.parameter_count > 1 || (m.parameter_count == 1 && !m.one_string_array))
    return;
  int type = open_type();
  // At the top level the method belongs to the implicit class.
  if (type < 0) type = state.implicit_class;
  if (type < 0) return;
  const type_record& t = state.types.items[type];
  if (t.name == nullptr || t.local || t.kind == type_kind::annotation_type)
    return;
  state.candidates.push_back({type, has(m.modifiers, modifier_static)});
}

void java25_report_constructor(const constructor_event& c) {
  int type = open_type();
  if (type < 0) return;
  type_record& t = state.types.items[type];
  t.declares_constructor = true;
  int parameters = c.compact ? t.record_components : c.parameter_count;
  if (parameters == 0 && !has(c.modifiers, modifier_private))
    t.usable_constructor = true;
}

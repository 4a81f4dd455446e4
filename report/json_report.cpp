#include "report/json_report.h"

#include <cstring>

#include "base/memory.h"
#include "base/output.h"
#include "report/json_text.h"
#include "report/report_run.h"

namespace {

// The printer's storage, the worker's (report/report_run.h).
json_part& json() { return reporting->json; }

// A local or anonymous class's binary name, or that of a type inside one:
// its class file's flat name with dots for the package's slashes.
void put_flat_binary(const file_decls& decls, int type) {
  json_part& j = json();
  json_put_char(&j.line, '"');
  if (decls.package != nullptr) json_put(&j.line, j.package_dots.bytes, j.package_dots.length);
  const char* name = class_file_name(j.class_names, static_cast<size_t>(type));
  json_put_escaped(&j.line, name, strlen(name));
  json_put_char(&j.line, '"');
}

// A class file's path: the package's, its dots as "/", then the name.
// The class file's path, with `suffix` after the name.
void put_class_path(const file_decls& decls, size_t type, const char* suffix) {
  json_part& j = json();
  json_put_char(&j.line, '"');
  if (decls.package != nullptr && !decls.types[type].implicit)
    json_put(&j.line, j.package_slashes.bytes, j.package_slashes.length);
  j.joined.length = 0;
  json_put_text(&j.joined, class_file_name(j.class_names, type));
  json_put_text(&j.joined, suffix);
  json_put_escaped(&j.line, j.joined.bytes, j.joined.length);
  json_put_char(&j.line, '"');
}

void put_string(const char* text) {
  if (text == nullptr)
    json_put_literal(&json().line, "null");
  else
    json_put_string(&json().line, text, strlen(text));
}

constexpr size_t NO_NAME = static_cast<size_t>(-1);

// The names of a named entry, escaped into json().names, joined from the
// enclosing types' names by walking its chain.
void join_name(const file_decls& decls, int type, char member) {
  json().chain.clear();
  for (int t = type;; t = decls.types[t].parent) {
    json().chain.push_back(t);
    if (decls.types[t].parent < 0) break;
  }
  // In a compact source file the top-level types are its implicit class's
  // members.
  if (decls.implicit_class >= 0 && !decls.types[json().chain.back()].implicit &&
      decls.types[decls.implicit_class].name != nullptr)
    json().chain.push_back(decls.implicit_class);
  json_part& j = json();
  j.joined.length = 0;
  for (size_t i = j.chain.count; i-- > 0;) {
    json_put_text(&j.joined, decls.types[j.chain[i]].name);
    if (i > 0) json_put_char(&j.joined, member);
  }
  json_put_escaped(&j.names, j.joined.bytes, j.joined.length);
}

// The canonical name of a named entry (with member '.'), or its binary
// name (with member '$'), quoted.  The model puts every parent before its
// members, so an entry's name is most often its parent's, written
// already, then its own: escaped texts join at the ASCII separator as the
// escaped joined text would (json_put_escaped), and each name is escaped
// once, not once per member inside it.
void put_name(const file_decls& decls, int type, char member) {
  json_part& j = json();
  record_array<json_name>& written = member == '.' ? j.dotted : j.dollared;
  int parent = decls.types[type].parent;
  size_t at = j.names.length;
  if (parent >= 0 && written[parent].length != NO_NAME) {
    json_name up = written[parent];
    if (j.names.capacity - j.names.length <= up.length) json_grow(&j.names, up.length);
    memcpy(j.names.bytes + j.names.length, j.names.bytes + up.at, up.length);
    j.names.length += up.length;
    json_put_char(&j.names, member);
    const char* name = decls.types[type].name;
    json_put_escaped(&j.names, name, strlen(name));
  } else {
    join_name(decls, type, member);
  }
  written[type] = {at, j.names.length - at};
  json_put_char(&j.line, '"');
  if (decls.package != nullptr) json_put(&j.line, j.package_dots.bytes, j.package_dots.length);
  json_put(&j.line, j.names.bytes + at, j.names.length - at);
  json_put_char(&j.line, '"');
}

const char* kind_name(type_kind kind) {
  switch (kind) {
    case type_kind::class_type: return "class";
    case type_kind::interface_type: return "interface";
    case type_kind::enum_type: return "enum";
    case type_kind::record_type: return "record";
    case type_kind::annotation_type: return "annotation";
    case type_kind::anonymous_class: return "anonymous";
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
  output_put_text(json().line.bytes);
  json().line.length = 0;
  json().line.bytes[0] = '\0';
}

// One pass, in the model's order, which puts every parent before its
// members.  In a compact source file the top-level types are members of
// the implicit class.
void find_nesting(const file_decls& decls) {
  json().nestings.clear();
  int listed = 0;
  for (size_t i = 0; i < decls.types.count; ++i) {
    const decl_type& t = decls.types[i];
    json_nesting n{t.listed ? listed++ : -1, -1, false};
    if (t.parent >= 0) {
      const json_nesting& p = json().nestings[t.parent];
      if (p.index >= 0) {
        n.up = t.parent;
      } else {
        n.up = p.up;
        n.in_anonymous =
            p.in_anonymous || decls.types[t.parent].kind == type_kind::anonymous_class;
      }
    }
    json().nestings.push_back(n);
  }
  for (json_nesting& n : json().nestings)
    if (n.up < 0) n.up = decls.implicit_class;
}

void put_index(int index) {
  if (index < 0)
    json_put_literal(&json().line, "null");
  else
    json_put_number(&json().line, static_cast<unsigned long long>(index));
}

// "line":L,"column":C of a place (its column from 0, C from 1), or both
// null when it is not `known`.
void put_line_column(source_place place, bool known) {
  if (!known) {
    json_put_literal(&json().line, "\"line\":null,\"column\":null");
    return;
  }
  json_put_literal(&json().line, "\"line\":");
  json_put_number(&json().line, place.line);
  json_put_literal(&json().line, ",\"column\":");
  json_put_number(&json().line, static_cast<unsigned long long>(place.column) + 1);
}

// A place as {"line":L,"column":C}, or null (line 0).
void put_place(source_place place) {
  if (place.line == 0) {
    json_put_literal(&json().line, "null");
    return;
  }
  json_put_char(&json().line, '{');
  put_line_column(place, true);
  json_put_char(&json().line, '}');
}

// How the entry nests: "parent", "in_anonymous", "end".
void put_nesting(const file_decls& decls, int index) {
  const json_nesting& n = json().nestings[index];
  json_put_literal(&json().line, ",\"parent\":");
  // The implicit class's own up is itself.
  put_index(n.up == index || n.up < 0 ? -1 : json().nestings[n.up].index);
  json_put_text(&json().line, n.in_anonymous ? ",\"in_anonymous\":true"
                                      : ",\"in_anonymous\":false");
  json_put_literal(&json().line, ",\"end\":");
  const decl_type& type = decls.types[index];
  put_place(type.ended ? type.end : source_place{0, 0});
}

// The main answer's name for the entry `type`.
void put_main_name(const file_decls& decls, int type) {
  const decl_type& main = decls.types[type];
  json().joined.length = 0;
  if (decls.package != nullptr && !main.implicit) {
    json_put_text(&json().joined, decls.package);
    json_put_char(&json().joined, '.');
  }
  json_put_text(&json().joined, main.name);
  json_put_string(&json().line, json().joined.bytes, json().joined.length);
}

// "mains": every candidate the level's rule accepts, in source order.
void put_mains(const file_decls& decls) {
  json_put_literal(&json().line, ",\"mains\":[");
  bool first = true;
  for (const main_candidate& c : decls.mains) {
    if (!c.accepted) continue;
    if (!first) json_put_char(&json().line, ',');
    first = false;
    json_put_literal(&json().line, "{\"type\":");
    put_index(json().nestings[c.type].index);
    json_put_literal(&json().line, ",\"name\":");
    put_main_name(decls, c.type);
    json_put_char(&json().line, ',');
    put_line_column(c.place, c.place.line != 0);
    json_put_char(&json().line, '}');
    if (json().line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_char(&json().line, ']');
}

void put_type(const file_decls& decls, int index) {
  const decl_type& type = decls.types[index];
  bool named = decl_named(decls, index);
  json_put_literal(&json().line, "{\"kind\":\"");
  json_put_text(&json().line, kind_name(type.kind));
  json_put_literal(&json().line, "\",\"name\":");
  put_string(type.name);
  json_put_literal(&json().line, ",\"canonical\":");
  if (named)
    put_name(decls, index, '.');
  else
    json_put_literal(&json().line, "null");
  json_put_literal(&json().line, ",\"binary\":");
  if (named)
    put_name(decls, index, '$');
  else
    put_flat_binary(decls, index);
  json_put_char(&json().line, ',');
  put_line_column(type.place, !type.implicit);
  put_nesting(decls, index);
  json_put_char(&json().line, '}');
}

// The recovered list: each entry's four numbers after their keys.
void put_recovered(const record_array<parse_recovery>& recovered) {
  static const char* const keys[] = {"{\"line\":", ",\"column\":",
                                     ",\"resumed_line\":", ",\"resumed_column\":"};
  json_put_literal(&json().line, ",\"recovered\":[");
  for (size_t i = 0; i < recovered.count; ++i) {
    const parse_recovery& r = recovered[i];
    const unsigned long long numbers[] = {
        r.line, static_cast<unsigned long long>(r.column), r.resumed_line,
        static_cast<unsigned long long>(r.resumed_column)};
    if (i > 0) json_put_char(&json().line, ',');
    for (int k = 0; k < 4; ++k) {
      json_put_text(&json().line, keys[k]);
      json_put_number(&json().line, numbers[k]);
    }
    json_put_char(&json().line, '}');
    if (json().line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_char(&json().line, ']');
}

void put_record(const file_decls& decls, const char* level,
                const parse_stop* stop,
                const record_array<parse_recovery>& recovered) {
  find_nesting(decls);
  json().names.length = 0;
  json().dotted.clear();
  json().dollared.clear();
  for (size_t i = 0; i < decls.types.count; ++i) {
    json().dotted.push_back({0, NO_NAME});
    json().dollared.push_back({0, NO_NAME});
  }
  // Every name of a type holds the package: it is escaped once.
  json_part& j = json();
  j.package_dots.length = j.package_slashes.length = 0;
  if (decls.package != nullptr) {
    size_t length = strlen(decls.package);
    json_put_escaped(&j.package_dots, decls.package, length);
    json_put_char(&j.package_dots, '.');
    j.joined.length = 0;
    for (const char* c = decls.package; *c != '\0'; ++c)
      json_put_char(&j.joined, *c == '.' ? '/' : *c);
    json_put_escaped(&j.package_slashes, j.joined.bytes, j.joined.length);
    json_put_char(&j.package_slashes, '/');
  }
  json_put_literal(&json().line, "{\"format\":");
  json_put_number(&json().line, JSON_RECORD_FORMAT);
  json_put_literal(&json().line, ",\"path\":");
  json_put_path(&json().line, decls.path);
  json_put_literal(&json().line, ",\"level\":\"");
  json_put_text(&json().line, level);
  json_put_literal(&json().line, "\",\"package\":");
  put_string(decls.package);
  json_put_literal(&json().line, ",\"types\":[");
  bool first = true;
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decls.types[i].listed) continue;
    if (!first) json_put_char(&json().line, ',');
    first = false;
    put_type(decls, static_cast<int>(i));
    if (json().line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_literal(&json().line, "],\"class_files\":[");
  first = true;
  if (decls.module) {
    json_put_literal(&json().line, "\"module-info.class\"");
    first = false;
  }
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decl_has_class_file(decls, static_cast<int>(i))) continue;
    if (!first) json_put_char(&json().line, ',');
    first = false;
    put_class_path(decls, i, ".class");
    if (json().line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_literal(&json().line, "],\"may_add_synthetic\":[");
  first = true;
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decls.types[i].may_add_synthetic) continue;
    if (!first) json_put_char(&json().line, ',');
    first = false;
    put_class_path(decls, i, "");
  }
  json_put_literal(&json().line, "],\"main\":");
  if (decls.main < 0)
    json_put_literal(&json().line, "null");
  else
    put_main_name(decls, decls.main);
  put_mains(decls);
  json_put_literal(&json().line, ",\"stopped\":");
  if (stop == nullptr) {
    json_put_literal(&json().line, "null");
  } else {
    json_put_literal(&json().line, "{\"line\":");
    json_put_number(&json().line, stop->line);
    json_put_literal(&json().line, ",\"column\":");
    json_put_number(&json().line, static_cast<unsigned long long>(stop->column));
    json_put_literal(&json().line, ",\"reason\":\"");
    json_put_text(&json().line, reason_name(stop->reason));
    json_put_literal(&json().line, "\"}");
  }
  put_recovered(recovered);
  json_put_literal(&json().line, "}\n");
}

}  // namespace

void json_write_record(const file_decls& decls, const char* level,
                       const parse_stop* stop,
                       const record_array<parse_recovery>& recovered) {
  decls_class_files(decls, json().class_entries, json().class_names);
  json().line.length = 0;
  put_record(decls, level, stop, recovered);
  pass_line_on();
}

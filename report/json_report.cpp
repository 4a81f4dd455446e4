#include "report/json_report.h"

#include <cstring>

#include "base/memory.h"
#include "base/output.h"
#include "report/json_text.h"

namespace {

// The record's line, and a name being joined; kept from file to file.
thread_local json_buffer line;
thread_local json_buffer joined;
thread_local record_array<int> chain;
thread_local record_array<class_file_entry> class_entries;
thread_local class_file_names class_names;

// A local or anonymous class's binary name, or that of a type inside one:
// its class file's flat name with dots for the package's slashes.
void put_flat_binary(const file_decls& decls, int type) {
  joined.length = 0;
  if (decls.package != nullptr) {
    json_put_text(&joined, decls.package);
    json_put_char(&joined, '.');
  }
  json_put_text(&joined, class_file_name(class_names, static_cast<size_t>(type)));
  json_put_string(&line, joined.bytes, joined.length);
}

// A class file's path: the package's, its dots as "/", then the name.
// The class file's path, with `suffix` after the name.
void put_class_path(const file_decls& decls, size_t type, const char* suffix) {
  joined.length = 0;
  if (decls.package != nullptr && !decls.types[type].implicit) {
    for (const char* c = decls.package; *c != '\0'; ++c)
      json_put_char(&joined, *c == '.' ? '/' : *c);
    json_put_char(&joined, '/');
  }
  json_put_text(&joined, class_file_name(class_names, type));
  json_put_text(&joined, suffix);
  json_put_string(&line, joined.bytes, joined.length);
}
// For each entry of the model: its index in the record's types (-1: not
// there), its nearest enclosing entry that is there, and whether an
// anonymous class stands between (nesting[i].up is -1 for none).
struct nesting {
  int index;
  int up;
  bool in_anonymous;
};
thread_local record_array<nesting> nestings;

void put_string(const char* text) {
  if (text == nullptr)
    json_put_text(&line, "null");
  else
    json_put_string(&line, text, strlen(text));
}

// The canonical name of a named entry (with member '.'), or its binary
// name (with member '$'), quoted.
void put_name(const file_decls& decls, int type, char member) {
  chain.clear();
  for (int t = type;; t = decls.types[t].parent) {
    chain.push_back(t);
    if (decls.types[t].parent < 0) break;
  }
  // In a compact source file the top-level types are its implicit class's
  // members.
  if (decls.implicit_class >= 0 && !decls.types[chain.back()].implicit &&
      decls.types[decls.implicit_class].name != nullptr)
    chain.push_back(decls.implicit_class);
  joined.length = 0;
  if (decls.package != nullptr) {
    json_put_text(&joined, decls.package);
    json_put_char(&joined, '.');
  }
  for (size_t i = chain.count; i-- > 0;) {
    json_put_text(&joined, decls.types[chain[i]].name);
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
  output_put_text(line.bytes);
  line.length = 0;
  line.bytes[0] = '\0';
}

// One pass, in the model's order, which puts every parent before its
// members.  In a compact source file the top-level types are members of
// the implicit class.
void find_nesting(const file_decls& decls) {
  nestings.clear();
  int listed = 0;
  for (size_t i = 0; i < decls.types.count; ++i) {
    const decl_type& t = decls.types[i];
    nesting n{t.listed ? listed++ : -1, -1, false};
    if (t.parent >= 0) {
      const nesting& p = nestings[t.parent];
      if (p.index >= 0) {
        n.up = t.parent;
      } else {
        n.up = p.up;
        n.in_anonymous =
            p.in_anonymous || decls.types[t.parent].kind == type_kind::anonymous_class;
      }
    }
    nestings.push_back(n);
  }
  for (nesting& n : nestings)
    if (n.up < 0) n.up = decls.implicit_class;
}

void put_index(int index) {
  if (index < 0)
    json_put_text(&line, "null");
  else
    json_put_number(&line, static_cast<unsigned long long>(index));
}

void put_place(source_place place) {
  if (place.line == 0) {
    json_put_text(&line, "null");
    return;
  }
  json_put_text(&line, "{\"line\":");
  json_put_number(&line, place.line);
  json_put_text(&line, ",\"column\":");
  json_put_number(&line, static_cast<unsigned long long>(place.column) + 1);
  json_put_char(&line, '}');
}

// How the entry nests: "parent", "in_anonymous", "end".
void put_nesting(const file_decls& decls, int index) {
  const nesting& n = nestings[index];
  json_put_text(&line, ",\"parent\":");
  // The implicit class's own up is itself.
  put_index(n.up == index || n.up < 0 ? -1 : nestings[n.up].index);
  json_put_text(&line, n.in_anonymous ? ",\"in_anonymous\":true"
                                      : ",\"in_anonymous\":false");
  json_put_text(&line, ",\"end\":");
  const decl_type& type = decls.types[index];
  put_place(type.ended ? type.end : source_place{0, 0});
}

// The main answer's name for the entry `type`.
void put_main_name(const file_decls& decls, int type) {
  const decl_type& main = decls.types[type];
  joined.length = 0;
  if (decls.package != nullptr && !main.implicit) {
    json_put_text(&joined, decls.package);
    json_put_char(&joined, '.');
  }
  json_put_text(&joined, main.name);
  json_put_string(&line, joined.bytes, joined.length);
}

// "mains": every candidate the level's rule accepts, in source order.
void put_mains(const file_decls& decls) {
  json_put_text(&line, ",\"mains\":[");
  bool first = true;
  for (const main_candidate& c : decls.mains) {
    if (!c.accepted) continue;
    if (!first) json_put_char(&line, ',');
    first = false;
    json_put_text(&line, "{\"type\":");
    put_index(nestings[c.type].index);
    json_put_text(&line, ",\"name\":");
    put_main_name(decls, c.type);
    if (c.place.line == 0) {
      json_put_text(&line, ",\"line\":null,\"column\":null}");
    } else {
      json_put_text(&line, ",\"line\":");
      json_put_number(&line, c.place.line);
      json_put_text(&line, ",\"column\":");
      json_put_number(&line, static_cast<unsigned long long>(c.place.column) + 1);
      json_put_char(&line, '}');
    }
    if (line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_char(&line, ']');
}

void put_type(const file_decls& decls, int index) {
  const decl_type& type = decls.types[index];
  bool named = decl_named(decls, index);
  json_put_text(&line, "{\"kind\":\"");
  json_put_text(&line, kind_name(type.kind));
  json_put_text(&line, "\",\"name\":");
  put_string(type.name);
  json_put_text(&line, ",\"canonical\":");
  if (named)
    put_name(decls, index, '.');
  else
    json_put_text(&line, "null");
  json_put_text(&line, ",\"binary\":");
  if (named)
    put_name(decls, index, '$');
  else
    put_flat_binary(decls, index);
  if (type.implicit) {
    json_put_text(&line, ",\"line\":null,\"column\":null");
  } else {
    json_put_text(&line, ",\"line\":");
    json_put_number(&line, type.place.line);
    json_put_text(&line, ",\"column\":");
    json_put_number(&line, static_cast<unsigned long long>(type.place.column) + 1);
  }
  put_nesting(decls, index);
  json_put_char(&line, '}');
}

// The recovered list: each entry's four numbers after their keys.
void put_recovered(const record_array<parse_recovery>& recovered) {
  static const char* const keys[] = {"{\"line\":", ",\"column\":",
                                     ",\"resumed_line\":", ",\"resumed_column\":"};
  json_put_text(&line, ",\"recovered\":[");
  for (size_t i = 0; i < recovered.count; ++i) {
    const parse_recovery& r = recovered[i];
    const unsigned long long numbers[] = {
        r.line, static_cast<unsigned long long>(r.column), r.resumed_line,
        static_cast<unsigned long long>(r.resumed_column)};
    if (i > 0) json_put_char(&line, ',');
    for (int k = 0; k < 4; ++k) {
      json_put_text(&line, keys[k]);
      json_put_number(&line, numbers[k]);
    }
    json_put_char(&line, '}');
    if (line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_char(&line, ']');
}

void put_record(const file_decls& decls, const char* level,
                const parse_stop* stop,
                const record_array<parse_recovery>& recovered) {
  find_nesting(decls);
  json_put_text(&line, "{\"format\":");
  json_put_number(&line, JSON_RECORD_FORMAT);
  json_put_text(&line, ",\"path\":");
  json_put_path(&line, decls.path);
  json_put_text(&line, ",\"level\":\"");
  json_put_text(&line, level);
  json_put_text(&line, "\",\"package\":");
  put_string(decls.package);
  json_put_text(&line, ",\"types\":[");
  bool first = true;
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decls.types[i].listed) continue;
    if (!first) json_put_char(&line, ',');
    first = false;
    put_type(decls, static_cast<int>(i));
    if (line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_text(&line, "],\"class_files\":[");
  first = true;
  if (decls.module) {
    json_put_text(&line, "\"module-info.class\"");
    first = false;
  }
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decl_has_class_file(decls, static_cast<int>(i))) continue;
    if (!first) json_put_char(&line, ',');
    first = false;
    put_class_path(decls, i, ".class");
    if (line.length >= LINE_PIECE) pass_line_on();
  }
  json_put_text(&line, "],\"may_add_synthetic\":[");
  first = true;
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decls.types[i].may_add_synthetic) continue;
    if (!first) json_put_char(&line, ',');
    first = false;
    put_class_path(decls, i, "");
  }
  json_put_text(&line, "],\"main\":");
  if (decls.main < 0)
    json_put_text(&line, "null");
  else
    put_main_name(decls, decls.main);
  put_mains(decls);
  json_put_text(&line, ",\"stopped\":");
  if (stop == nullptr) {
    json_put_text(&line, "null");
  } else {
    json_put_text(&line, "{\"line\":");
    json_put_number(&line, stop->line);
    json_put_text(&line, ",\"column\":");
    json_put_number(&line, static_cast<unsigned long long>(stop->column));
    json_put_text(&line, ",\"reason\":\"");
    json_put_text(&line, reason_name(stop->reason));
    json_put_text(&line, "\"}");
  }
  put_recovered(recovered);
  json_put_text(&line, "}\n");
}

}  // namespace

void json_write_record(const file_decls& decls, const char* level,
                       const parse_stop* stop,
                       const record_array<parse_recovery>& recovered) {
  decls_class_files(decls, class_entries, class_names);
  line.length = 0;
  put_record(decls, level, stop, recovered);
  pass_line_on();
}

// The model of a file's declarations, filled by the report events.
#include "report/decls.h"

#include <cstring>


void decls_begin(file_decls& decls, const char* path, const main_rule* rule,
                 const decls_printer* printer) {
  decls.path = path;
  decls.package = nullptr;
  decls.types.clear();
  decls.open.clear();
  decls.mains.clear();
  decls.main = -1;
  decls.implicit_class = -1;
  decls.module = false;
  decls.listed_last = -1;
  decls.rule_count = 0;
  decls.rule = rule;
  decls.printer = printer;
}

bool listed_at_header(type_kind kind) {
  return kind == type_kind::class_type || kind == type_kind::enum_type ||
         kind == type_kind::record_type;
}

void decls_choose_main(file_decls& decls, int type) {
  if (decls.main >= 0) return;
  decls.main = type;
  if (decls.printer->main_found != nullptr) decls.printer->main_found(decls);
}

bool decl_named(const file_decls& decls, int type) {
  const decl_type& t = decls.types[type];
  if (t.implicit) return true;
  if (t.kind == type_kind::anonymous_class || t.local) return false;
  return t.parent < 0 || decl_named(decls, t.parent);
}

bool decl_has_class_file(const file_decls& decls, int type) {
  return type >= 0 && (!decls.types[type].implicit || decls.types[type].name != nullptr);
}

void decls_class_files(const file_decls& decls,
                       record_array<class_file_entry>& entries,
                       class_file_names& names) {
  entries.clear();
  for (size_t i = 0; i < decls.types.count; ++i) {
    const decl_type& t = decls.types[i];
    int enclosing = t.parent;
    if (enclosing < 0 && !t.implicit && decl_has_class_file(decls, decls.implicit_class))
      enclosing = decls.implicit_class;
    entries.push_back({t.name, enclosing, decl_numbered(t), t.order});
  }
  name_class_files(entries.data(), entries.count, names);
}

namespace {

int add_type(file_decls& decls, const decl_type& type) {
  decls.types.push_back(type);
  decls.types.back().order = static_cast<int>(decls.types.count) - 1;
  return static_cast<int>(decls.types.count) - 1;
}

void list(file_decls& decls, int type) {
  decls.types[type].listed = true;
  decls.listed_last = type;
  if (decls.printer->listed != nullptr) decls.printer->listed(decls, type);
}

}  // namespace

// ---- The model's step for each event, then the main rule's ----------------

void decls_package(file_decls& decls, const char* name) {
  decls.package = name;
}

void decls_modifier(file_decls& decls, modifier m) {
  if (decls.rule->on_modifier != nullptr) decls.rule->on_modifier(decls, m);
}

void decls_type_begin(file_decls& decls, const type_event& type) {
  decl_type t{};
  t.kind = type.kind;
  t.name = type.name;
  t.place = type.place;
  t.parent = decls_open_type(decls);
  t.local = type.local;
  t.event = &type;
  t.modifiers = type.modifiers;
  t.record_components = type.record_components;
  int index = add_type(decls, t);
  decls.open.push_back(index);
  if (listed_at_header(type.kind)) list(decls, index);
  if (decls.rule->on_type_begin != nullptr) decls.rule->on_type_begin(decls, type);
}

// The type's body ends, and with it those of every type and anonymous
// class begun inside it whose ends never came (dropped by the parser's
// error recovery).  A type no longer open (an anonymous end that never
// matched its begin closed it) still ends.
void decls_type_end(file_decls& decls, const type_event& type) {
  int index = -1;
  for (size_t depth = decls.open.count; depth-- > 0;) {
    int open = decls.open[depth];
    if (decls.types[open].event != &type) continue;
    index = open;
    decls.open.count = depth;
    break;
  }
  for (size_t i = decls.types.count; index < 0 && i-- > 0;)
    if (decls.types[i].event == &type) index = static_cast<int>(i);
  if (index >= 0) {
    decls.types[index].ended = true;
    decls.types[index].end = type.end;
    if (!listed_at_header(type.kind)) list(decls, index);
  }
  if (decls.rule->on_type_end != nullptr) decls.rule->on_type_end(decls, type);
}

void decls_anonymous_begin(file_decls& decls) {
  decl_type t{};
  t.kind = type_kind::anonymous_class;
  t.parent = decls_open_type(decls);
  decls.open.push_back(add_type(decls, t));
}

// Ends the innermost anonymous body, and the types begun inside it.
void decls_anonymous_end(file_decls& decls) {
  for (size_t depth = decls.open.count; depth-- > 0;) {
    int open = decls.open[depth];
    if (decls.types[open].kind != type_kind::anonymous_class) continue;
    decls.types[open].ended = true;
    decls.open.count = depth;
    return;
  }
}

// The implicit class is named after the file: its name's last component
// up to its last dot.  It stands nowhere, so it holds no entry's body (the
// top-level types are named as its members all the same).  A file named
// `.java` gives it no name: it is not listed, its main methods are no
// answer, and the top-level types are named as if it were not there.
void decls_top_level_member(file_decls& decls) {
  if (decls.implicit_class >= 0) return;
  const char* base = strrchr(decls.path, '/');
  base = base == nullptr ? decls.path : base + 1;
  const char* dot = strrchr(base, '.');
  size_t length = dot == nullptr ? strlen(base) : static_cast<size_t>(dot - base);
  char* name = nullptr;
  if (length > 0) {
    name = static_cast<char*>(alloc_kept(length + 1));
    memcpy(name, base, length);
    name[length] = '\0';
  }
  decl_type t{};
  t.kind = type_kind::class_type;
  t.name = name;
  t.parent = -1;
  t.implicit = true;
  decls.implicit_class = add_type(decls, t);
  if (name != nullptr) list(decls, decls.implicit_class);
}

void decls_module(file_decls& decls) { decls.module = true; }

int decls_outermost(const file_decls& decls) {
  int type = decls_open_type(decls);
  while (type >= 0 && decls.types[type].parent >= 0) type = decls.types[type].parent;
  if (decl_has_class_file(decls, decls.implicit_class)) return decls.implicit_class;
  return type;
}

void decls_case_label(file_decls& decls) {
  int outermost = decls_outermost(decls);
  if (outermost >= 0) decls.types[outermost].may_add_synthetic = true;
}

void decls_assert(file_decls& decls) {
  int inner = decls_open_type(decls);
  if (inner < 0) return;
  type_kind kind = decls.types[inner].kind;
  if (kind != type_kind::interface_type && kind != type_kind::annotation_type) return;
  decls.types[decls_outermost(decls)].may_add_synthetic = true;
}

void decls_method(file_decls& decls, const method_event& method) {
  if (decls.rule->on_method != nullptr) decls.rule->on_method(decls, method);
}

void decls_constructor(file_decls& decls, const constructor_event& constructor) {
  if (decls.rule->on_constructor != nullptr)
    decls.rule->on_constructor(decls, constructor);
}

void decls_variables(file_decls& decls, const variables_event& variables) {
  if (decls.rule->on_variables != nullptr) decls.rule->on_variables(decls, variables);
}

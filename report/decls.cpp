// The model of a file's declarations, filled by the report events.
#include "report/decls.h"

#include <algorithm>
#include <cstring>
#include <new>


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
  decls.attribution.clear();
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

void decls_attribution_order(file_decls& decls, const type_block* blocks,
                             size_t count) {
  decls.attribution.push_back({-1, static_cast<int>(count)});
  for (size_t i = 0; i < count; ++i) decls.attribution.push_back(blocks[i]);
}

namespace {

// The entries as one list in attribution order, linked both ways, with
// node n before the first and n + 1 after the last; each block told
// is spliced into its order in turn.  A block's entries stand together in
// the list (the blocks told before lie inside it or outside it), so its
// ends are known: head_at[f] is the first entry of the last range told
// that began at f, tail_at[e] the last of the last one that ended at e
// (-1: none, and the range's own first or last entry is its end).
struct attribution_list {
  record_array<int> next, previous, head_at, tail_at;
  record_array<type_block> sorted;
  record_array<bool> seen;
};

int block_head(const attribution_list& l, const type_block& b) {
  return l.head_at[b.first] >= 0 ? l.head_at[b.first] : b.first;
}
int block_tail(const attribution_list& l, const type_block& b) {
  return l.tail_at[b.end] >= 0 ? l.tail_at[b.end] : b.end - 1;
}
void link(attribution_list& l, int from, int to) {
  l.next[from] = to;
  l.previous[to] = from;
}

// Splices blocks[0 .. count) into their order, when they are a partition
// of one range of the n entries; anything else (a parse that error
// recovery cut up) is left alone.
void splice(attribution_list& l, const type_block* blocks, size_t count, int n) {
  l.sorted.clear();
  for (size_t i = 0; i < count; ++i) {
    if (blocks[i].first < 0 || blocks[i].first >= blocks[i].end ||
        blocks[i].end > n)
      return;
    l.sorted.push_back(blocks[i]);
  }
  std::sort(l.sorted.begin(), l.sorted.end(),
            [](const type_block& a, const type_block& b) { return a.first < b.first; });
  for (size_t i = 1; i < count; ++i)
    if (l.sorted[i].first != l.sorted[i - 1].end) return;
  const type_block& low = l.sorted[0];
  const type_block& high = l.sorted[count - 1];
  int before = l.previous[block_head(l, low)];
  int after = l.next[block_tail(l, high)];
  int first = block_head(l, blocks[0]);
  int last = block_tail(l, blocks[count - 1]);
  link(l, before, first);
  for (size_t i = 1; i < count; ++i)
    link(l, block_tail(l, blocks[i - 1]), block_head(l, blocks[i]));
  link(l, last, after);
  l.head_at[low.first] = first;
  l.tail_at[high.end] = last;
}

// entries[i].order becomes entry i's place in the attribution order, when
// the list still holds every entry once.
void apply_attribution(const file_decls& decls,
                       record_array<class_file_entry>& entries,
                       attribution_list& l) {
  int n = static_cast<int>(entries.count);
  l.next.clear();
  l.previous.clear();
  l.head_at.clear();
  l.tail_at.clear();
  for (int i = 0; i <= n + 1; ++i) {
    l.next.push_back(i + 1);
    l.previous.push_back(i - 1);
    l.head_at.push_back(-1);
    l.tail_at.push_back(-1);
  }
  l.next[n] = 0;
  l.previous[0] = n;
  l.next[n - 1] = n + 1;
  l.previous[n + 1] = n - 1;
  for (size_t at = 0; at < decls.attribution.count;) {
    size_t count = static_cast<size_t>(decls.attribution[at].end);
    if (count > 0) splice(l, &decls.attribution[at + 1], count, n);
    at += 1 + count;
  }
  l.seen.clear();
  for (int i = 0; i < n; ++i) l.seen.push_back(false);
  int place = 0;
  for (int node = l.next[n]; node != n + 1; node = l.next[node]) {
    if (node < 0 || node >= n || l.seen[node]) return;
    l.seen[node] = true;
    ++place;
  }
  if (place != n) return;
  place = 0;
  for (int node = l.next[n]; node != n + 1; node = l.next[node])
    entries[node].order = place++;
}

}  // namespace

struct attribution_scratch : attribution_list {};

static attribution_scratch* attribution_of(class_file_names& names) {
  if (names.attribution == nullptr)
    names.attribution =
        ::new (alloc_checked(sizeof(attribution_scratch))) attribution_scratch();
  return names.attribution;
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
  if (decls.attribution.count > 0 && entries.count > 0)
    apply_attribution(decls, entries, *attribution_of(names));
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

// The names of a file's class files (report/class_files.h).  Plain arrays
// and open-addressing tables: the naming needs no more of the library.
#include "report/class_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t UNNAMED = static_cast<size_t>(-1);
constexpr size_t EMPTY_SLOT = static_cast<size_t>(-1);

// A table of byte strings, each with a number: slots hold offsets into
// `records`, where a record is its key's length (a size_t's bytes), the
// key, and the number.
struct byte_table {
  record_array<size_t> slots;
  size_t used;
  record_array<char> records;
};

size_t hash_bytes(const char* bytes, size_t length) {
  size_t h = static_cast<size_t>(1469598103934665603ull);
  for (size_t i = 0; i < length; ++i)
    h = (h ^ static_cast<unsigned char>(bytes[i])) * static_cast<size_t>(1099511628211ull);
  return h;
}

size_t record_length(const byte_table& t, size_t at) {
  size_t length;
  memcpy(&length, t.records.items + at, sizeof length);
  return length;
}
const char* record_key(const byte_table& t, size_t at) {
  return t.records.items + at + sizeof(size_t);
}
// Where the record's number stands; it is copied in and out, records not
// being aligned.
char* record_number(byte_table& t, size_t at) {
  return t.records.items + at + sizeof(size_t) + record_length(t, at);
}

void table_clear(byte_table& t) {
  t.slots.clear();
  for (size_t i = 0; i < 64; ++i) t.slots.push_back(EMPTY_SLOT);
  t.used = 0;
  t.records.clear();
}

void table_grow(byte_table& t) {
  size_t size = t.slots.count * 2;
  t.slots.clear();
  for (size_t i = 0; i < size; ++i) t.slots.push_back(EMPTY_SLOT);
  size_t mask = size - 1;
  for (size_t at = 0; at < t.records.count;) {
    size_t length = record_length(t, at);
    size_t i = hash_bytes(record_key(t, at), length) & mask;
    while (t.slots[i] != EMPTY_SLOT) i = (i + 1) & mask;
    t.slots[i] = at;
    at += 2 * sizeof(size_t) + length;
  }
}

// The record of key[0 .. length), added with `number` when it is not there;
// *added says which.
size_t table_find(byte_table& t, const char* key, size_t length, size_t number,
                  bool* added) {
  if ((t.used + 1) * 2 > t.slots.count) table_grow(t);
  size_t mask = t.slots.count - 1;
  for (size_t i = hash_bytes(key, length) & mask;; i = (i + 1) & mask) {
    size_t at = t.slots[i];
    if (at == EMPTY_SLOT) {
      at = t.records.count;
      t.records.append(reinterpret_cast<const char*>(&length), sizeof length);
      t.records.append(key, length);
      t.records.append(reinterpret_cast<const char*>(&number), sizeof number);
      t.slots[i] = at;
      ++t.used;
      *added = true;
      return at;
    }
    if (record_length(t, at) == length &&
        memcmp(record_key(t, at), key, length) == 0) {
      *added = false;
      return at;
    }
  }
}

// Kept from file to file, with the names (class_file_names::naming).
struct naming {
  byte_table taken;     // the names given so far
  byte_table counters;  // by "E" "\0" "L": the next number to try
  record_array<char> scratch;
  record_array<size_t> numbered;
  // Whether names are entered in `taken`: only a numbered entry looks
  // them up, and a file without one (most of them) skips the tables, some
  // 1 % of the instructions of --list-class-files.
  bool track_taken;
  const class_file_entry* entries;
  class_file_names* names;
};

const char* name_at(const naming& n, size_t i) {
  return n.names->text.items + n.names->at[i];
}

// Gives entry i the name in n.scratch.
void store(naming& n, size_t i) {
  n.names->at[i] = n.names->text.count;
  n.names->text.append(n.scratch.items, n.scratch.count);
  n.names->text.push_back('\0');
  if (!n.track_taken) return;
  bool added;
  table_find(n.taken, n.scratch.items, n.scratch.count, 0, &added);
}

void put_text(record_array<char>& to, const char* text) {
  to.append(text, strlen(text));
}

void name_entry(naming& n, size_t i);

// The scratch holds entry i's enclosing name, which is given first when
// it is not yet.
void start_with_enclosing(naming& n, size_t i) {
  size_t e = static_cast<size_t>(n.entries[i].enclosing);
  if (n.names->at[e] == UNNAMED) name_entry(n, e);
  n.scratch.clear();
  put_text(n.scratch, name_at(n, e));
}

void name_entry(naming& n, size_t i) {
  const class_file_entry& entry = n.entries[i];
  const char* simple = entry.name != nullptr ? entry.name : "";
  if (entry.enclosing < 0) {
    n.scratch.clear();
    put_text(n.scratch, simple);
    store(n, i);
    return;
  }
  start_with_enclosing(n, i);
  n.scratch.push_back('$');
  if (!entry.numbered) {
    put_text(n.scratch, simple);
    store(n, i);
    return;
  }
  size_t outer_length = n.scratch.count;  // "E$"
  n.scratch.push_back('\0');
  put_text(n.scratch, simple);
  bool added;
  size_t counter = table_find(n.counters, n.scratch.items, n.scratch.count,
                              1, &added);
  size_t number;
  memcpy(&number, record_number(n.counters, counter), sizeof number);
  for (;; ++number) {
    n.scratch.count = outer_length;
    char digits[24];
    snprintf(digits, sizeof digits, "%zu", number);
    put_text(n.scratch, digits);
    put_text(n.scratch, simple);
    table_find(n.taken, n.scratch.items, n.scratch.count, 0, &added);
    if (added) break;  // free, and now taken
  }
  ++number;
  memcpy(record_number(n.counters, counter), &number, sizeof number);
  store(n, i);
}

// Whether the entry, or one it is inside, is numbered.
bool under_numbered(const naming& n, size_t i) {
  for (int e = static_cast<int>(i); e >= 0; e = n.entries[e].enclosing)
    if (n.entries[e].numbered) return true;
  return false;
}

}  // namespace

struct class_naming : naming {};

void name_class_files(const class_file_entry* entries, size_t count,
                      class_file_names& names) {
  if (names.naming == nullptr)
    names.naming = ::new (alloc_checked(sizeof(class_naming))) class_naming();
  naming& n = *names.naming;
  names.text.clear();
  names.at.clear();
  for (size_t i = 0; i < count; ++i) names.at.push_back(UNNAMED);
  n.entries = entries;
  n.names = &names;
  n.numbered.clear();
  for (size_t i = 0; i < count; ++i)
    if (entries[i].numbered) n.numbered.push_back(i);
  n.track_taken = !n.numbered.empty();
  if (n.track_taken) {
    table_clear(n.taken);
    table_clear(n.counters);
  }
  // The top-level and member types are entered before any class is
  // attributed: their names are taken before the first number is given.
  for (size_t i = 0; i < count; ++i)
    if (names.at[i] == UNNAMED && (n.numbered.empty() || !under_numbered(n, i)))
      name_entry(n, i);
  std::sort(n.numbered.begin(), n.numbered.end(), [&](size_t a, size_t b) {
    return entries[a].order != entries[b].order
               ? entries[a].order < entries[b].order
               : a < b;
  });
  for (size_t i : n.numbered)
    if (names.at[i] == UNNAMED) name_entry(n, i);
  for (size_t i = 0; i < count; ++i)
    if (names.at[i] == UNNAMED) name_entry(n, i);
}

/*
 * Turns the parse events of one file into its report, a text line or a JSON record. The event
 * functions at the end pass each event to the model in `reporting->file.decls`, and the model
 * calls back the printer that report_file_begin chose. The class list and the main answer are
 * written through those callbacks, whereas class files and the JSON record wait for
 * report_file_end. All state hangs off `reporting`, so a thread must have that pointer set before
 * it calls anything here.
 */
#include "report/report.h"

#include "base/diagnostics.h"
#include "base/output.h"
#include "report/events.h"
#include "report/json_report.h"
#include "report/report_run.h"

namespace {

const main_rule no_rule = {};
const decls_printer no_printer = {nullptr, nullptr};
// Before the first file the events go to a model with no rule and no
// printer.
constinit report_part main_thread_report = {
    {},
    {{nullptr, nullptr, {}, {}, {}, -1, -1, -1, 0, &no_rule, &no_printer, false, {}},
     nullptr, false, false, {}, {}},
    {},
    {},
    {},
    {}};

// The line printer: it writes the class list as the model lists the types,
// and the main answer once it is chosen.
void begin_line() {
  // line_begun is tested before it is set, so the "PATH: " prefix comes once, ahead of the first
  // name only.
  if (!reporting->file.line_begun && reporting->settings.list_filename) {
    output_put_text(reporting->file.decls.path);
    output_put_text(": ");
  }
  reporting->file.line_begun = true;
}

// With package "p.q" and type "A" this writes "p.q.A ".
void put_listed(const file_decls& decls, int index) {
  const decl_type& type = decls.types[index];
  begin_line();
  if (!type.implicit && decls.package != nullptr) {
    output_put_text(decls.package);
    output_put_char('.');
  }
  output_put_text(type.name);
  output_put_char(' ');
}

// The space after a packaged name, and only there, is the report's.
void put_main(const file_decls& decls) {
  const decl_type& type = decls.types[decls.main];
  // Set directly and not through begin_line, so the main answer gets its closing newline but no
  // "PATH: " prefix.
  reporting->file.line_begun = true;
  if (type.implicit || decls.package == nullptr) {
    output_put_text(type.name);
    return;
  }
  output_put_text(decls.package);
  output_put_char('.');
  output_put_text(type.name);
  output_put_char(' ');
}

// The class files, once the whole file is read: their numbers depend on
// what follows.
void put_class_files(const file_decls& decls) {
  // Stands before the test for an empty type list, since a module file may declare no types and
  // still yields a class file.
  if (decls.module) {
    begin_line();
    output_put_text("module-info.class ");
  }
  if (decls.types.count == 0) return;
  decls_class_files(decls, reporting->class_entries, reporting->class_names);
  record_array<char>& package_path = reporting->package_path;
  package_path.clear();
  if (decls.package != nullptr) {
    // Package "p.q" becomes "p/q/"; without a package the path stays empty and the loop below
    // writes none.
    for (const char* c = decls.package; *c != '\0'; ++c)
      package_path.push_back(*c == '.' ? '/' : *c);
    package_path.push_back('/');
  }
  begin_line();
  for (size_t i = 0; i < decls.types.count; ++i) {
    // A skipped entry still uses up its index: class_names is looked up by the position in types,
    // not by the count of files written.
    if (!decl_has_class_file(decls, static_cast<int>(i))) continue;
    if (!decls.types[i].implicit && package_path.count > 0)
      output_put_bytes(package_path.data(), package_path.count);
    output_put_text(class_file_name(reporting->class_names, i));
    output_put_bytes(".class ", 7);
  }
}

const decls_printer class_list_printer = {put_listed, nullptr};
const decls_printer main_printer = {nullptr, put_main};

}  // namespace

constinit thread_local report_part* reporting = &main_thread_report;


void report_file_begin(const char* path, const report_level& level,
                       const report_settings& settings) {
  reporting->settings = settings;
  const decls_printer* printer = &no_printer;
  // When several are asked for, class files win over the class list, and that over the main
  // answer. Class files take no printer because put_class_files writes them at the end.
  if (reporting->settings.format == report_format::lines)
    printer = reporting->settings.list_class_files ? &no_printer
              : reporting->settings.list_class ? &class_list_printer
              : reporting->settings.print_main ? &main_printer
                                  : &no_printer;
  decls_begin(reporting->file.decls, path, level.main, printer);
  reporting->file.level = level.name;
  reporting->file.line_begun = false;
  reporting->file.stopped = false;
  reporting->file.recovered.clear();
}

void report_file_end() {
  file_decls& decls = reporting->file.decls;
  // Runs before any end-of-file output, so that whatever the rule's hook changes in the model is
  // seen by the warning, the record and the class files.
  if (decls.rule->on_file_end != nullptr) decls.rule->on_file_end(decls);
  if (reporting->settings.warn_stops && decls.implicit_class >= 0 &&
      decls.types[decls.implicit_class].name == nullptr)
    report_file_warning(decls.path,
                        "a compact source file needs a name before `.java'; "
                        "its implicit class is not listed");
  // The flag decides whether a stop is passed: report_file_begin resets only `stopped`, so `stop`
  // may still hold an earlier file's values.
  if (reporting->settings.format == report_format::json)
    json_write_record(decls, reporting->file.level, reporting->file.stopped ? &reporting->file.stop : nullptr,
                      reporting->file.recovered);
  else {
    if (reporting->settings.list_class_files) put_class_files(decls);
    if (reporting->file.line_begun) output_put_char('\n');
  }
  // Empties the model and drops the caller's path, which need not outlive this call. The rule is
  // kept, and without a printer later events write nothing.
  decls_begin(decls, nullptr, decls.rule, &no_printer);
}

bool report_wants_places() { return reporting->settings.format == report_format::json; }
// The JSON record lists class files too, so it needs the order whatever list_class_files says.
bool report_wants_class_order() {
  return reporting->settings.format == report_format::json || reporting->settings.list_class_files;
}
size_t report_types_begun() { return reporting->file.decls.types.count; }
void report_attribution_order(const type_block* blocks, size_t count) {
  decls_attribution_order(reporting->file.decls, blocks, count);
}

void report_parse_recovery(const parse_recovery& recovery) {
  // Only the JSON record reads recoveries, so in the lines format they are not stored.
  if (reporting->settings.format == report_format::json) reporting->file.recovered.push_back(recovery);
}

void report_parse_stop(const parse_stop& stop) {
  reporting->file.stopped = true;
  reporting->file.stop = stop;
}

// ---- The events: the model of the file being reported takes them ----------

void report_package(const char* name) { decls_package(reporting->file.decls, name); }
void report_modifier(modifier m) { decls_modifier(reporting->file.decls, m); }
void report_type_begin(const type_event& type) {
  decls_type_begin(reporting->file.decls, type);
}
void report_type_end(const type_event& type) {
  decls_type_end(reporting->file.decls, type);
}
void report_anonymous_begin() { decls_anonymous_begin(reporting->file.decls); }
void report_anonymous_end() { decls_anonymous_end(reporting->file.decls); }
void report_top_level_member() { decls_top_level_member(reporting->file.decls); }
void report_module() { decls_module(reporting->file.decls); }
void report_case_label() { decls_case_label(reporting->file.decls); }
void report_assert() { decls_assert(reporting->file.decls); }
void report_method(const method_event& method) {
  decls_method(reporting->file.decls, method);
}
void report_constructor(const constructor_event& constructor) {
  decls_constructor(reporting->file.decls, constructor);
}
void report_variables(const variables_event& variables) {
  decls_variables(reporting->file.decls, variables);
}

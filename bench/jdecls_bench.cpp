// jdecls_bench: the hot loops without the process around them.
//
//   build/bench/jdecls_bench [--corpus=DIR | --no-corpus]
//                            [--benchmark_filter=REGEX] ...
//
// Three layers, each over the same inputs: characters through
// java_next_unicode, tokens through java_lex, whole files through
// java11_parse (with the grammar actions and the class list written to
// /dev/null).  The inputs are a synthetic Java text (always there) and real
// files: every .java file under the directories named in JDECLS_BENCH_CORPUS
// (separated by colons), by default the 5 MB subset (rhino-1.5R5, jython-2.1,
// junit-3.8.2, javacc-3.2) of the corpus root given with --corpus=DIR,
// itself by default ../shared/corpus beside the source tree.  A corpus
// directory that is missing ends the run with status 1 unless --no-corpus
// says to do without.  The files are read into memory before timing starts
// and handed to the scanner through run->input.file directly, so no file I/O
// is timed.
//
// The Hostile/ benchmarks run the whole parse over inputs of growing size;
// their ns/byte counter must stay flat as the size doubles, and the reported
// complexity must come out as O(N).
//
// Every parse ends as a file of the tool does (run_open_file): the report's
// end, then release_file_memory, which takes the pool and the kept blocks back for
// the next file.  The token layer, which makes pool texts and identifier
// copies without parsing, does the same after each pass with the timer
// stopped.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/input.h"
#include "base/input_seam.h"
#include "base/memory.h"
#include "base/output.h"
#include "bench/hostile_inputs.h"
#include "driver/run_file.h"
#include "driver/run_files.h"
#include "java11/java11_parse.h"
#include "lexer/char_input.h"
#include "lexer/scanner.h"
#include "report/report.h"

namespace {

struct source_file {
  std::string path;
  std::string text;
};

struct input_set {
  const char* name;
  std::vector<source_file> files;
  size_t bytes;
};

input_set synthetic_set;
input_set corpus_set;

void open_text(const std::string& text) {
  input_load(reinterpret_cast<const unsigned char*>(text.data()),
             text.size());
}

void start_file(const std::string& text) {
  open_text(text);
  java_start_file();
}

size_t bytes_parsed;  // bytes the parses read, counted before each close

int parse_counting_bytes() {
  int status = java11_parse();
  bytes_parsed += run->input.file.pos;
  return status;
}

// The tool's per-file steps, from the file's text in memory.
int parse_one(const source_file& file, size_t* read) {
  open_text(file.text);
  run->input.file.path = file.path.c_str();
  bytes_parsed = 0;
  int status = run_open_file(parse_counting_bytes);
  *read += bytes_parsed;
  return status;
}

size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Nanoseconds since some fixed point; the ns/byte counters time the same
// stretch as the library (pauses excluded) and are plain numbers, so they
// print without a unit of their own.
int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double per_byte(int64_t ns, size_t bytes) {
  return bytes == 0 ? 0.0 : static_cast<double>(ns) / static_cast<double>(bytes);
}

// ---- The three layers ---------------------------------------------------

void bm_chars(benchmark::State& state, const input_set* set) {
  size_t chars = 0;
  uint32_t sum = 0;
  int64_t ns = 0;
  for (auto _ : state) {
    int64_t start = now_ns();
    for (const source_file& file : set->files) {
      start_file(file.text);
      for (uint16_t ch; (ch = java_next_unicode()) != EOF_CHAR; ++chars)
        sum += ch;
    }
    ns += now_ns() - start;
  }
  benchmark::DoNotOptimize(sum);
  size_t bytes = state.iterations() * set->bytes;
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(chars), benchmark::Counter::kIsRate);
  state.counters["ns/byte"] = per_byte(ns, bytes);
}

void bm_tokens(benchmark::State& state, const input_set* set) {
  size_t tokens = 0, read = 0;
  int64_t ns = 0;
  token_value value;
  for (auto _ : state) {
    int64_t start = now_ns();
    for (const source_file& file : set->files) {
      start_file(file.text);
      // java_lex also answers 0 at a character that starts no token; the
      // bytes counted are those read up to there.
      while (java_lex(&value) != 0) ++tokens;
      read += run->input.file.pos;
    }
    ns += now_ns() - start;
    state.PauseTiming();
    release_file_memory();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(read));
  state.counters["tokens/s"] = benchmark::Counter(
      static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["ns/byte"] = per_byte(ns, read);
  state.counters["B/token"] =
      tokens == 0 ? 0.0 : static_cast<double>(read) / static_cast<double>(tokens);
  state.counters["unread_B"] =
      static_cast<double>(state.iterations() * set->bytes - read) /
      static_cast<double>(state.iterations());
}

void bm_parse(benchmark::State& state, const input_set* set) {
  size_t read = 0, accepted = 0;
  double kept = 0;
  int64_t ns = 0;
  for (auto _ : state) {
    size_t before = heap_in_use();
    int64_t start = now_ns();
    for (const source_file& file : set->files)
      accepted += parse_one(file, &read) == 0;
    ns += now_ns() - start;
    kept = static_cast<double>(heap_in_use()) - static_cast<double>(before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(read));
  state.SetItemsProcessed(
      static_cast<int64_t>(state.iterations() * set->files.size()));
  state.counters["ns/byte"] = per_byte(ns, read);
  // What one pass leaves on the heap, per input byte: the tool's memory
  // grows by this from file to file (spare chunks aside, nothing).
  state.counters["kept_B/B"] = kept / static_cast<double>(set->bytes);
  state.counters["accepted"] = static_cast<double>(accepted) /
                               static_cast<double>(state.iterations()) /
                               static_cast<double>(set->files.size());
}

// ---- Hostile inputs -----------------------------------------------------

// Parses text whole; the run fails unless every byte was read and the
// status is the one expected (0 accepted; -1 any).  n is the size the
// complexity is fitted against.
void run_hostile(benchmark::State& state, const std::string& text,
                 int expected_status, size_t n) {
  source_file file{"hostile.java", text};
  int64_t ns = 0;
  for (auto _ : state) {
    size_t read = 0;
    int64_t start = now_ns();
    int status = parse_one(file, &read);
    ns += now_ns() - start;
    if (read != text.size() ||
        (expected_status >= 0 && status != expected_status)) {
      char message[128];
      snprintf(message, sizeof message, "read %zu of %zu bytes, status %d",
               read, text.size(), status);
      state.SkipWithError(message);
      break;
    }
  }
  size_t bytes = state.iterations() * text.size();
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetComplexityN(static_cast<int64_t>(n));
  state.counters["ns/byte"] = per_byte(ns, bytes);
  state.counters["ns/N"] = per_byte(ns, state.iterations() * n);
}

template <std::string (*make)(size_t), int expected_status>
void bm_hostile(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  run_hostile(state, make(size), expected_status, size);
}

void bm_deep_parentheses(benchmark::State& state) {
  size_t depth = static_cast<size_t>(state.range(0));
  run_hostile(state, deep_parentheses(depth), 0, depth);
}

// ---- Inputs and registration --------------------------------------------

// The directories to read: JDECLS_BENCH_CORPUS (separated by colons) when
// set, else the four subset directories of the corpus root.
std::vector<std::string> corpus_dirs(const std::string& root) {
  std::vector<std::string> dirs;
  const char* listed = getenv("JDECLS_BENCH_CORPUS");
  if (listed == nullptr) {
    for (const char* d : {"rhino-1.5R5", "jython-2.1", "junit-3.8.2", "javacc-3.2"})
      dirs.push_back(root + "/" + d);
    return dirs;
  }
  std::string list = listed;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) dirs.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

// Reads every .java file under dirs; false, naming the first directory
// that is not there, when one is missing.
bool load_corpus(const std::vector<std::string>& dirs) {
  std::vector<std::string> paths;
  for (const std::string& dir : dirs) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
      fprintf(stderr, "jdecls_bench: no corpus directory %s\n", dir.c_str());
      return false;
    }
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir, error))
      if (entry.is_regular_file() && entry.path().extension() == ".java")
        paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  corpus_set.name = "corpus";
  corpus_set.bytes = 0;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    corpus_set.bytes += text.size();
    corpus_set.files.push_back({path, std::move(text)});
  }
  return true;
}

// Takes this program's own options out of argv: --corpus=DIR (the corpus
// root) and --no-corpus (run only the synthetic and hostile inputs).
void take_own_options(int* argc, char** argv, std::string* root,
                      bool* no_corpus) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--corpus=", 0) == 0)
      *root = arg.substr(9);
    else if (arg == "--no-corpus")
      *no_corpus = true;
    else
      argv[kept++] = argv[i];
  }
  *argc = kept;
  argv[kept] = nullptr;
}

void register_layers(const input_set* set) {
  std::string name = set->name;
  benchmark::RegisterBenchmark(("Chars/" + name).c_str(), bm_chars, set)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Tokens/" + name).c_str(), bm_tokens, set)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Parse/" + name).c_str(), bm_parse, set)
      ->Unit(benchmark::kMillisecond);
}

void register_hostile() {
  struct shape {
    const char* name;
    void (*run)(benchmark::State&);
  };
  const shape shapes[] = {
      {"Hostile/long_line", bm_hostile<one_long_line, 0>},
      {"Hostile/backslashes", bm_hostile<backslashes, -1>},
      {"Hostile/block_comment", bm_hostile<one_block_comment, 0>},
      {"Hostile/doc_comment", bm_hostile<one_doc_comment, 0>},
      {"Hostile/string_literal", bm_hostile<one_string_literal, 0>},
      {"Hostile/long_import", bm_hostile<long_import, 0>},
      {"Hostile/long_field_type", bm_hostile<long_field_type, 0>},
      {"Hostile/many_brackets", bm_hostile<many_brackets, 0>},
      {"Hostile/many_parameters", bm_hostile<many_parameters, 0>},
  };
  for (const shape& s : shapes)
    benchmark::RegisterBenchmark(s.name, s.run)
        ->RangeMultiplier(2)
        ->Range(1 << 20, 16 << 20)
        ->Arg(20 << 20)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond);
  // 9987 levels is the deepest the parser's stacks take; one more ends the
  // parse with the stack limit.
  benchmark::RegisterBenchmark("Hostile/deep_parentheses", bm_deep_parentheses)
      ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(9987)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  use_main_thread_run();
  if (!output_open("/dev/null")) {
    fprintf(stderr, "jdecls_bench: cannot open /dev/null\n");
    return 1;
  }
  begin_file_runs();
  set_run_settings({&java11_level, {report_format::lines, false, true, false, false, false}});

  synthetic_set.name = "synthetic";
  synthetic_set.files.push_back({"synthetic.java", synthetic_java(1 << 20)});
  synthetic_set.bytes = synthetic_set.files[0].text.size();
  std::string root = JDECLS_SOURCE_DIR "/../shared/corpus";
  bool no_corpus = false;
  take_own_options(&argc, argv, &root, &no_corpus);
  if (!no_corpus && !load_corpus(corpus_dirs(root))) {
    fprintf(stderr,
            "jdecls_bench: give the corpus root with --corpus=DIR or the "
            "directories with JDECLS_BENCH_CORPUS=DIR:DIR..., or run "
            "without it with --no-corpus\n");
    return 1;
  }

  register_layers(&synthetic_set);
  if (!no_corpus) {
    register_layers(&corpus_set);
    benchmark::AddCustomContext(
        "corpus", std::to_string(corpus_set.files.size()) + " files, " +
                      std::to_string(corpus_set.bytes) + " bytes");
  }
  register_hostile();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  output_finish();
  return 0;
}

#include "driver/run_files.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/file_names.h"
#include "driver/memory.h"
#include "driver/output.h"
#include "driver/run_file.h"

int available_cpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}

// ---- Worker threads -----------------------------------------------------
// The main thread reads the names, hands them out through a ring of slots
// and writes the finished reports in input order; workers take the oldest
// waiting slot.  Every file's own state (input, scan context, pools, parser,
// report) is thread_local, so a worker runs a file exactly as the main
// thread would; only its report is held back (output_hold) until the main
// thread writes it.  At most WINDOW_PER_JOB slots per thread are in flight,
// which bounds both the names and the reports that wait.
//
// Slot i of the ring holds file number n = i mod window, for
// written <= n < dispatched; workers have taken those below taken.
namespace {

constexpr int WINDOW_PER_JOB = 4;

enum slot_state { QUEUED, RUNNING, DONE, WAITING_TURN, TURN };

struct file_slot {
  char* name;  // a copy, in a block the slot keeps from file to file
  size_t name_capacity;
  slot_state state;
  bool not_found;
  char* report;  // the held report, for free(); none when nothing printed
  size_t report_size;
  char* fatal_message;  // the message of a fatal error that ended the file
};

struct worker_pool {
  pthread_mutex_t lock;
  pthread_cond_t work_ready;   // a slot was queued, or the run is over
  pthread_cond_t head_ready;   // the oldest slot is done or waits its turn
  pthread_cond_t turn_given;   // a waiting slot's turn came
  file_slot* slots;
  long window;
  long written, dispatched, taken;
  int started, idle, limit;
  bool over;
};

worker_pool pool = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER,
                    PTHREAD_COND_INITIALIZER, PTHREAD_COND_INITIALIZER,
                    nullptr, 0, 0, 0, 0, 0, 0, 0, false};

thread_local long current_file;  // the file a worker runs
thread_local bool worker_ready;  // its pool and scan context are made

file_slot* slot_of(long n) { return &pool.slots[n % pool.window]; }

// Marks the worker's file with `state`; wakes the main thread when it is
// the file the main thread waits for.  Called with the lock held.
void post(slot_state state) {
  slot_of(current_file)->state = state;
  if (current_file == pool.written) pthread_cond_signal(&pool.head_ready);
}

// output_hold's wait: the report outgrew the hold, so the rest is written
// directly once every earlier file is written.
void wait_for_turn() {
  pthread_mutex_lock(&pool.lock);
  post(WAITING_TURN);
  while (slot_of(current_file)->state != TURN)
    pthread_cond_wait(&pool.turn_given, &pool.lock);
  pthread_mutex_unlock(&pool.lock);
}

// A fatal error on a worker: the file ends with it, its report so far is
// kept, and the main thread ends the run when it reaches the file.  The
// worker then waits for the process to end.
[[noreturn]] void worker_fatal(const char* message) {
  fatal_message_handler = nullptr;
  file_slot* slot = slot_of(current_file);
  // Outside the lock: strdup may fail only when memory is exhausted,
  // and then the message is that.
  slot->fatal_message = strdup(message);
  if (slot->fatal_message == nullptr)
    slot->fatal_message = const_cast<char*>("virtual memory exhausted");
  output_release(&slot->report, &slot->report_size, true);
  pthread_mutex_lock(&pool.lock);
  post(DONE);
  pthread_mutex_unlock(&pool.lock);
  for (;;) pause();
}

void run_slot(file_slot* slot) {
  fatal_message_handler = worker_fatal;
  if (!worker_ready) {
    begin_file_runs();
    output_hold(wait_for_turn);
    worker_ready = true;
  }
  if (open_source_file(slot->name))
    run_open_file();
  else
    slot->not_found = true;
  output_release(&slot->report, &slot->report_size, false);
}

void* worker_main(void*) {
  pthread_mutex_lock(&pool.lock);
  for (;;) {
    ++pool.idle;
    while (pool.taken == pool.dispatched && !pool.over)
      pthread_cond_wait(&pool.work_ready, &pool.lock);
    --pool.idle;
    if (pool.taken == pool.dispatched) break;  // the run is over
    current_file = pool.taken++;
    slot_of(current_file)->state = RUNNING;
    pthread_mutex_unlock(&pool.lock);
    run_slot(slot_of(current_file));
    pthread_mutex_lock(&pool.lock);
    post(DONE);
  }
  pthread_mutex_unlock(&pool.lock);
  return nullptr;
}

// Queues the next file.  A new worker starts only when none is idle, so a
// short run starts no more threads than it has files.  Lock held.
void dispatch(const char* name) {
  file_slot* slot = slot_of(pool.dispatched);
  size_t size = strlen(name) + 1;
  if (size > slot->name_capacity) {
    slot->name = static_cast<char*>(realloc_checked(slot->name, size));
    slot->name_capacity = size;
  }
  memcpy(slot->name, name, size);
  slot->state = QUEUED;
  slot->not_found = false;
  slot->report = nullptr;
  slot->report_size = 0;
  slot->fatal_message = nullptr;
  ++pool.dispatched;
  if (pool.idle == 0 && pool.started < pool.limit) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, worker_main, nullptr) == 0) {
      pthread_detach(thread);
      ++pool.started;
      return;
    }
    if (pool.started == 0) report_fatal("Can't start a worker thread");
  }
  pthread_cond_signal(&pool.work_ready);
}

// Waits for the oldest file and writes its report; a file that ended the
// run ends it here, after every earlier file's report.
void write_oldest() {
  file_slot* slot = slot_of(pool.written);
  pthread_mutex_lock(&pool.lock);
  while (slot->state != DONE && slot->state != WAITING_TURN)
    pthread_cond_wait(&pool.head_ready, &pool.lock);
  if (slot->state == WAITING_TURN) {
    pthread_mutex_unlock(&pool.lock);
    output_write_buffered();
    pthread_mutex_lock(&pool.lock);
    slot->state = TURN;
    pthread_cond_broadcast(&pool.turn_given);
    while (slot->state != DONE) pthread_cond_wait(&pool.head_ready, &pool.lock);
  }
  pthread_mutex_unlock(&pool.lock);
  output_put_held(slot->report, slot->report_size);
  free(slot->report);
  if (slot->fatal_message != nullptr) report_fatal("%s", slot->fatal_message);
  if (slot->not_found) report_file_not_found(slot->name);
  pthread_mutex_lock(&pool.lock);
  ++pool.written;
  pthread_mutex_unlock(&pool.lock);
}

void run_on_workers(int jobs) {
  pool.limit = jobs;
  pool.window = static_cast<long>(jobs) * WINDOW_PER_JOB;
  size_t slots_size = sizeof(file_slot) * static_cast<size_t>(pool.window);
  pool.slots = static_cast<file_slot*>(alloc_checked(slots_size));
  memset(pool.slots, 0, slots_size);
  bool names_left = true;
  for (;;) {
    while (names_left && pool.dispatched - pool.written < pool.window) {
      const char* name = file_names_next();
      if (name == nullptr) {
        names_left = false;
        break;
      }
      pthread_mutex_lock(&pool.lock);
      dispatch(name);
      pthread_mutex_unlock(&pool.lock);
    }
    if (pool.written == pool.dispatched) break;
    write_oldest();
  }
  pthread_mutex_lock(&pool.lock);
  pool.over = true;
  pthread_cond_broadcast(&pool.work_ready);
  pthread_mutex_unlock(&pool.lock);
}

}  // namespace

void run_files(int jobs) {
  // The first pool is begun here, before any worker can begin its own.
  begin_file_runs();
  if (jobs == 1 ||
      (!file_names_have_lists() && file_names_argument_count() <= 1)) {
    while (const char* name = file_names_next()) run_file(name);
  } else {
    run_on_workers(jobs);
  }
  if (file_names_failed()) file_names_report_failure();
}

/*
 * Gives a failed operator new and an uncaught std::bad_alloc the same ending in say_and_end, and
 * passes other terminations on to the handler installed before.
 */
#include "linux/app/out_of_memory.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

namespace mokemoke::qt {
namespace {

constexpr char message[] = "mokemoke: out of memory (see ulimit -v)\n";

// Nothing that allocates: write(2) and _exit.
[[noreturn]] void say_and_end() {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void on_terminate() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            say_and_end();
        } catch (...) {
        }
    }
    // Reached for another exception or with none in flight; a terminate handler must not return,
    // hence the abort.
    if (previous_terminate) previous_terminate();
    std::abort();
}

}  // namespace

void end_on_out_of_memory() {
    std::set_new_handler(say_and_end);
    previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace mokemoke::qt

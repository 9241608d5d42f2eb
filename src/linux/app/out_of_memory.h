// Running out of memory ends the program with one line and status 1, not
// with an uncaught std::bad_alloc and abort().
#pragma once

namespace mokemoke::qt {

// Installs the new handler (any operator new that fails) and the
// terminate handler (a std::bad_alloc the toolkit throws and nobody
// catches). Call first in main. Files are never left half written: every
// save replaces its file whole, or leaves it as it was.
void end_on_out_of_memory();

}  // namespace mokemoke::qt

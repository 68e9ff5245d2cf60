#include "platform/program_arguments.h"

namespace irtl {

ProgramArguments::ProgramArguments(int argc, char** argv) : values_(argv, argv + argc) {
  values_.push_back(nullptr);
}

}  // namespace irtl

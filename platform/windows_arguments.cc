#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/windows_names.h"

namespace irtl {

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Without the wide form, the C runtime's own (in the system's code page) is all there is.
    values_.assign(argv, argv + argc);
  } else {
    for (int i = 0; i < count; ++i) converted_.push_back(windows::toUtf8(wide[i]));
    ::LocalFree(wide);
    for (std::string& argument : converted_) values_.push_back(argument.data());
  }
  values_.push_back(nullptr);
}

}  // namespace irtl

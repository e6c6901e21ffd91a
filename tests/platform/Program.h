#pragma once
// The program as the shell tests start it: its own file name, and a message loop that ends once
// nothing is left to handle, so that a test goes on after the program's Run returns.
#include <string>

#include "Seam.h"

namespace seam {

// GetModuleFileNameA for this program (a null module) says `path`; a copy of the test program is put
// there, so that what reads the program's file (its version resource) reads a real one.
Scope AnswerProgramFile(const std::string& path);

// GetMessageA takes what is queued and, once nothing is, answers WM_QUIT. Until the scope ends.
Scope EndLoopWhenIdle();

}  // namespace seam

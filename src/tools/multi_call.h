#pragma once
// The korvan-tools program: started as "korvan-tools NAME ARGS..." or through
// a link called NAME. Exit status 0 done, 1 bad input or failure, 2 usage.

namespace korvan::tools {

int RunMultiCall(int argc, char** argv);

}  // namespace korvan::tools

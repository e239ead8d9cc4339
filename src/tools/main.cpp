#include "multi_call.h"

int main(int argc, char** argv) { return korvan::tools::RunMultiCall(argc, argv); }

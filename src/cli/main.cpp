/*
 * Passes every argument, program name included, and both standard streams to Main.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli_verbs.h"

int main(int argc, char** argv) {
  return korvan::cli::Main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}

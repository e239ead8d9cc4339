/*
 * Entry point: passes the arguments to runMain and returns its result.
 */
#include "driver.hpp"

int main(int argc, char** argv)
{
    return breakfit::runMain(argc, argv);
}

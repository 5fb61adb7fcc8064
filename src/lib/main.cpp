/*
 * Passes the whole argument list, program name included, to the start-up.
 */
#include "lib/startup.h"

int main(int argc, char** argv) { marrowlace::run({argv, argv + argc}); }

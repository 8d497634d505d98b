#include "shell/shell.h"
int main() { return 0; }

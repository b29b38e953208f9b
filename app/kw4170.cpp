// The program's entry: starts the tester application. The main window comes
// with its own unit; until then the program starts and ends cleanly.
int main(int, char**) { return 0; }

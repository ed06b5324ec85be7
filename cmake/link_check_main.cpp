// The program a library's link check links the whole library into (cmake/LinkCheck.cmake).
int main() { return 0; }

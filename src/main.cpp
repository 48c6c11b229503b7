// Placeholder entry point; replaced by the command-line front end of Application.
int main() { return 0; }

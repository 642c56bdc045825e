// Aerodrome: the game executable.
int main() { return 0; }

// The higher layer's library.
int upper() { return 2; }

// A lower layer's source built into the higher library. // its target spans two layers
int spread() { return 3; }

// A lower library linking the higher layer's. // its target links a higher layer
int lower() { return 1; }

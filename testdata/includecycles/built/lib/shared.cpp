// built into two targets one program holds: alpha and beta both compile it, prog links both.
int shared() { return 1; }

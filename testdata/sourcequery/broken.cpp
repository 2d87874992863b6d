// A source clang-query cannot parse: the check fails on its errors.
void broken(

// tessaline-dump: the catalogue, the tree and a class's lists as text.
int wmain() { return 0; }

// Entry point. The resident program grows here; for now it only proves the Windows build links.
int main() { return 0; }

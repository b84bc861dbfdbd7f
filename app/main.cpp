// The desktop "device": owns the window and the frame loop.
int main() { return 0; }

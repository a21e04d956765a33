#include <cstdio>

int main() {
    std::puts("shelvo-cli: nothing here yet");
    return 0;
}

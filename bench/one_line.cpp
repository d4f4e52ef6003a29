// The floor of a one-shot run of travix-datagram: a C++ program that prints
// one line through the standard library, built and linked as the tool is.
#include <iostream>

int main() {
    std::cout << "DRVCTRL 080180\n";
    return 0;
}

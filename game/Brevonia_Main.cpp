#include "Engine_Application.h"

#include <string>

// The program's entry: the arguments, joined by blanks, are the command line.
int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return Engine::Main(commandLine.c_str());
}
